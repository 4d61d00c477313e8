// Which stub a build takes: the one given with --stub, or the one shipped
// with the builder, found from the builder's own location:
//
//   <bin>/../share/kxbuild/   the Debian package (usr/bin/kxbuild beside
//                             usr/share/kxbuild/), or any prefix laid out so
//   <bin>/                    the Windows zip: the stubs beside kxbuild.exe
//   <tree>/app/               a CMake build tree (<tree> holds CMakeCache.txt
//   <tree>/../win/app/        and <bin> is <tree>/tools): the Windows tree's
//                             own stubs, or those of the Windows tree beside
//                             the host tree (scripts/build.sh)
//
// The first folder that holds the stub wins. The stub in the product
// build's language is kxstub.exe; one in another language of the catalogue
// is kxstub-<code>.exe (kxstub-de.exe).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::tools {

// The languages a stub is shipped in, the product build's own first.
std::vector<std::string> StubLanguages();

// "kxstub.exe" for the build's language, "kxstub-<code>.exe" for another.
std::string StubFileName(std::string_view language);

// The folders looked in, in order, for a builder at `program`.
std::vector<std::filesystem::path> StubFolders(const std::filesystem::path& program);

// The shipped stub of `language` for a builder at `program`; none when no
// folder holds it.
std::optional<std::filesystem::path> ShippedStub(const std::filesystem::path& program,
                                                 std::string_view language);

struct StubChoice {
  std::filesystem::path path;
  std::string origin;  // "given with --stub", "shipped with kxbuild"
};

// Why `language` names no stub that is made; empty when it names one.
std::string StubLanguageProblem(const std::string& language);
// The refusal of --stub and --language together: both choose the stub.
extern const char kStubChosenTwice[];

// The stub a build takes: `given` when there is one, else the shipped stub
// of `language` (the build's own when empty). Raises kx::Error when both
// are named, for a language no stub is made in, or when no folder holds the
// shipped stub, naming the folders looked in.
StubChoice ChooseStub(const std::filesystem::path& given, const std::string& language);

// For --version and --help: the stub a build would take and the other
// languages' stubs found beside it, or where none was found.
std::string ShippedStubText();

}  // namespace kx::tools
