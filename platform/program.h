// The running program's own file and arguments, as UTF-8: the file on both
// sides, the arguments on Windows only.
#pragma once

#include <string>
#include <vector>

namespace kx {

// The program file's full path, from the system's wide answer (on POSIX,
// the link /proc/self/exe); empty when the system cannot say.
std::string ProgramPath();

#ifdef _WIN32
// The program's arguments 1..n, from the wide command line as the system
// delivered it, split by the C runtime's own rules (the same as its __argv),
// so characters outside the ANSI code page survive.
std::vector<std::string> ProgramArguments();
#endif

}  // namespace kx
