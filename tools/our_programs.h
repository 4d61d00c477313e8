// What kxbuild makes and takes, told from other programs: the installer
// stub, whose version information carries its mark (KX_STUB_INTERNAL_NAME),
// and the installers built from it, which carry a payload the stub finds.
// The builder takes no other program as a stub, and says in words when an
// input is one of these.
#pragma once

#include <string>

#include "tools/stub_version.h"

namespace kx::tools {

bool IsInstallerStub(const StubVersion& version);

// What a program is by its version information: "Notepad++ 8.6.0 (Don Ho),
// \"Notepad++ : a free source code editor\"", or that it has none.
std::string ProgramInWords(const StubVersion& version);

// Empty for a file that is neither; else "an installer built by kxbuild
// (stub: Calderion 6.0.1.0 (Norvelcast))" or "this product's installer stub
// (Calderion 6.0.1.0 (Norvelcast))".
std::string OursInWords(const std::string& path);

}  // namespace kx::tools
