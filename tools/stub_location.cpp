/*
 * Decides which stub file a build uses. A path given with --stub wins outright. Otherwise the
 * language is checked against StubLanguages, and StubFolders, worked out from this program's own
 * path, is searched in order for StubFileName of that language; the first folder holding it wins.
 * ShippedStubText repeats the same search to describe it for --version and --help. Every refusal
 * is raised as kx::Error.
 */
#include "tools/stub_location.h"

#include <algorithm>
#include <system_error>

#include "i18n/build_settings.h"
#include "platform/error.h"
#include "platform/program.h"

namespace kx::tools {

namespace fs = std::filesystem;

namespace {

// The catalogue's languages, each with a stub of its own.
constexpr std::string_view kCatalogueLanguages[] = {"it", "en", "de", "fr"};

// The error_code overload makes a missing or unreadable path count as "no file" instead of
// throwing.
bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// u8path keeps a non-ASCII program path intact.
fs::path ThisProgram() { return fs::u8path(ProgramPath()); }

std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
  std::string text;
  // The separator goes only between parts, so an empty list gives "" and one part gives that part
  // alone.
  for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
  return text;
}

std::string FolderList(const fs::path& program) {
  std::vector<std::string> folders;
  for (const fs::path& folder : StubFolders(program)) folders.push_back(folder.string());
  return Joined(folders, ", ");
}

}  // namespace

// The catalogue codes equal to the build's own are skipped, so that code appears once and first. A
// build language outside the catalogue still leads, giving five codes.
std::vector<std::string> StubLanguages() {
  std::vector<std::string> languages{std::string(LanguageCode)};
  for (std::string_view code : kCatalogueLanguages)
    if (code != LanguageCode) languages.emplace_back(code);
  return languages;
}

std::string StubFileName(std::string_view language) {
  if (language == LanguageCode) return "kxstub.exe";
  return "kxstub-" + std::string(language) + ".exe";
}

std::vector<fs::path> StubFolders(const fs::path& program) {
  const fs::path bin = program.parent_path();
  // lexically_normal folds the "..": for a builder at /usr/bin/kxbuild, bin is /usr/bin and the
  // first folder is /usr/share/kxbuild.
  std::vector<fs::path> folders{(bin / ".." / "share" / "kxbuild").lexically_normal(), bin};
  const fs::path tree = bin.parent_path();
  // A CMakeCache.txt in bin's parent marks a build tree. Only then are its two app folders added,
  // after the installed layouts.
  if (IsFile(tree / "CMakeCache.txt")) {
    folders.push_back(tree / "app");
    folders.push_back((tree / ".." / "win" / "app").lexically_normal());
  }
  return folders;
}

std::optional<fs::path> ShippedStub(const fs::path& program, std::string_view language) {
  for (const fs::path& folder : StubFolders(program)) {
    const fs::path stub = folder / StubFileName(language);
    if (IsFile(stub)) return stub;
  }
  return std::nullopt;
}

const char kStubChosenTwice[] = "--stub and --language both choose the stub: give one of them";

std::string StubLanguageProblem(const std::string& language) {
  const std::vector<std::string> languages = StubLanguages();
  // An empty result means the code is accepted; the build's own code always passes because
  // StubLanguages lists it.
  if (std::find(languages.begin(), languages.end(), language) != languages.end()) return "";
  return "stubs are made in " + Joined(languages, ", ") + " only; give another stub with --stub";
}

// The checks run in this order so that a bad --language is refused as an unmade language before
// any disk search could report it as a missing file.
StubChoice ChooseStub(const fs::path& given, const std::string& language) {
  if (!given.empty() && !language.empty()) throw Error(kStubChosenTwice);
  if (!given.empty()) return {given, "given with --stub"};
  const std::string problem = language.empty() ? "" : StubLanguageProblem(language);
  if (!problem.empty()) throw Error("--language " + language + ": " + problem);
  // An empty language means the build's own, which skips the language check entirely.
  const std::string code = language.empty() ? std::string(LanguageCode) : language;
  const fs::path program = ThisProgram();
  const std::optional<fs::path> stub = ShippedStub(program, code);
  if (!stub)
    throw Error("no " + StubFileName(code) + " shipped beside this kxbuild (looked in " +
                FolderList(program) + "); give the stub with --stub");
  return {*stub, "shipped with kxbuild, language " + code};
}

std::string ShippedStubText() {
  const fs::path program = ThisProgram();
  const std::optional<fs::path> stub = ShippedStub(program, LanguageCode);
  if (!stub)
    return "stub: none shipped beside this kxbuild (looked in " + FolderList(program) +
           "); build needs --stub";
  std::vector<std::string> others;
  for (const std::string& code : StubLanguages()) {
    // The other languages are looked for only in the folder where the default stub was found, not
    // across every folder.
    if (code != LanguageCode && IsFile(stub->parent_path() / StubFileName(code)))
      others.push_back(code + " " + StubFileName(code));
  }
  std::string text = "stub: " + stub->string() + " (language " + std::string(LanguageCode) + ")";
  if (!others.empty()) text += "; with --language: " + Joined(others, ", ");
  return text;
}

}  // namespace kx::tools
