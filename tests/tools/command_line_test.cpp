// What kxbuild says to a command line it cannot take: one line naming the
// mistake and how to write it, then the command's usage line, exit code 2;
// and the forms it takes ("--opt=value", "--" before names that begin with
// "-") build as the plain forms do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/tools/tools_test_support.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// Runs kxbuild once per table row, with placeholders filled by real files in a scratch folder, and
// checks the exit code and the output. A refusal must print exactly the row's text, followed by a
// usage line when that text is a single line, and must leave no installer. An accepted row only
// needs its output to begin with the row's text, and the installer must exist. kBuildHint is the
// usage line added after mistakes in a build command; kAnyHint is added after any other.
const char kBuildHint[] =
    "usage: kxbuild build [--stub STUB.exe | --language CODE] -o OUT.exe [options] ITEM... "
    "(kxbuild --help says more)\n";
const char kAnyHint[] =
    "usage: kxbuild build|list|extract|verify|manifest ... (kxbuild --help says more)\n";

// One row holds a title for the test name, the arguments, the expected exit code and the expected
// output.
struct CommandLineCase {
  const char* title;
  // kxbuild's arguments; "{stub}", "{out}" and "{notes}" stand for a real
  // stub, the output in a scratch folder and a small text file there.
  std::vector<std::string> args;
  int exitCode;
  const char* output;  // the whole output for a refusal; its start for a build
};

// googletest prints a parameter with PrintTo when a test fails, so a failing row shows its title
// rather than its raw bytes.
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.title; }

// Where the message depends on more than one option, a refusal row gives a full command with stub,
// output and item, as with a gzip level of 12 or a frame size under the default codec. The other
// rows stop at the faulty option. The manifest row and the list, verify and extract rows spell out
// their own usage line as a second line, so no hint is added to them.
const CommandLineCase kCases[] = {
    {"LevelZero", {"build", "--level", "0"}, 2,
     "kxbuild: --level 0: a level is a whole number: gzip 1-9, zstd 1-19, xz 1-9\n"},
    {"ThreadsZero", {"build", "--threads", "0"}, 2,
     "kxbuild: --threads 0: the thread count is a whole number from 1 to 64\n"},
    {"ThreadsNegative", {"build", "--threads", "-1"}, 2,
     "kxbuild: --threads -1: the thread count is a whole number from 1 to 64\n"},
    {"ThreadsPastTheMost", {"build", "--threads=65"}, 2,
     "kxbuild: --threads=65: the thread count is a whole number from 1 to 64\n"},
    {"CodecUnknown", {"build", "--codec", "zstandard"}, 2,
     "kxbuild: --codec zstandard: no such codec: write --codec gzip, --codec zstd or --codec xz\n"},
    {"CodecInCapitals", {"build", "--codec", "ZSTD"}, 2,
     "kxbuild: --codec ZSTD: codec names are written in lower case: --codec zstd\n"},
    {"LevelAboveTheCodecs", {"build", "--stub", "{stub}", "-o", "{out}", "--codec=gzip",
                             "--level=12", "{notes}"}, 2,
     "kxbuild: --level 12: gzip levels run from 1 to 9\n"},
    {"FrameSizeZero", {"build", "--frame-size", "0"}, 2,
     "kxbuild: --frame-size 0: a frame size is a whole number of bytes above 0, of KiB with K or "
     "of MiB with M, as 8M or 512K\n"},
    {"FrameSizePastTheMost", {"build", "--stub", "{stub}", "-o", "{out}", "--frame-size=33M",
                              "{notes}"}, 2,
     "kxbuild: --frame-size 33M: zstd frame sizes run from 64K to 32M\n"},
    {"FrameSizeForGzip", {"build", "--stub", "{stub}", "-o", "{out}", "--codec", "gzip",
                          "--frame-size", "65537", "{notes}"}, 2,
     "kxbuild: --frame-size 65537: gzip packs are not cut into frames\n"},
    {"OutputMissing", {"build", "--stub", "{stub}", "{notes}"}, 2,
     "kxbuild: missing -o OUT.exe: the installer to write\n"},
    {"LanguageWithoutAStub", {"build", "--language", "es", "-o", "{out}", "{notes}"}, 2,
     "kxbuild: --language es: stubs are made in it, en, de, fr only; give another stub with "
     "--stub\n"},
    {"StubAndLanguage", {"build", "--stub", "{stub}", "--language=de", "-o", "{out}", "{notes}"},
     2, "kxbuild: --stub and --language both choose the stub: give one of them\n"},
    {"ManifestWithoutKind", {"manifest", "{notes}"}, 2,
     "kxbuild: missing --winget: the installer's entry for a winget manifest (YAML): its hash,\n"
     "usage: kxbuild manifest --winget INSTALLER (kxbuild --help says more)\n"},
    {"ShortOptionWithEquals", {"build", "-o=x.exe"}, 2,
     "kxbuild: -o=x.exe: -o takes its value as the next argument: -o x.exe, or "
     "--output=x.exe\n"},
    {"ShortOptionJoined", {"build", "-ox.exe"}, 2,
     "kxbuild: -ox.exe: -o takes its value as the next argument: -o x.exe, or "
     "--output=x.exe\n"},
    {"NoSuchOption", {"build", "--no-such-flag"}, 2,
     "kxbuild: --no-such-flag: no such option (a file name that begins with \"-\" goes after "
     "\"--\")\n"},
    {"OptionInCapitals", {"build", "--Level", "5"}, 2,
     "kxbuild: --Level: no such option; options are written in lower case: --level\n"},
    {"OptionMisspelt", {"build", "--thread", "2"}, 2,
     "kxbuild: --thread: no such option; did you mean --threads?\n"},
    {"ValueMissingAtTheEnd", {"build", "--stub"}, 2,
     "kxbuild: --stub: the value is missing: --stub STUB.exe\n"},
    {"ValueMissingBeforeAnOption", {"build", "--stub", "-o", "{out}"}, 2,
     "kxbuild: --stub: the value is missing: --stub STUB.exe\n"},
    {"ValueEmpty", {"build", "--stub=", "-o", "{out}"}, 2,
     "kxbuild: --stub=: the value is empty: --stub STUB.exe\n"},
    {"SwitchWithAValue", {"build", "--no-record=yes"}, 2,
     "kxbuild: --no-record=yes: --no-record takes no value\n"},
    {"OutputTwice", {"build", "-o", "a.exe", "--output=b.exe"}, 2,
     "kxbuild: -o given twice (a.exe, then b.exe): give it once\n"},
    {"DashNameWithoutEndOfOptions", {"build", "--stub", "{stub}", "-o", "{out}",
                                     "--without-setup", "-notes.txt={notes}"}, 2,
     "kxbuild: -notes.txt={notes}: no such option (a file name that begins with \"-\" goes after "
     "\"--\")\n"},
    // The release's stamp.
    {"ProductVersionOfThreeNumbers", {"build", "--product-version", "6.1.2"}, 2,
     "kxbuild: --product-version 6.1.2: a version is four whole numbers from 0 to 65535 with dots "
     "between, as 6.1.2.0\n"},
    {"ProductVersionPastTheMost", {"build", "--product-version=6.1.2.65536"}, 2,
     "kxbuild: --product-version=6.1.2.65536: a version is four whole numbers from 0 to 65535 "
     "with dots between, as 6.1.2.0\n"},
    {"CompanyWithATab", {"build", "--company", "Acme\tLtd"}, 2,
     "kxbuild: --company Acme\tLtd: the text holds a control character\n"},
    {"ProductNameNotUtf8", {"build", "--product-name=Soci\xE9t\xE9"}, 2,
     "kxbuild: --product-name=Soci\xE9t\xE9: the text is not UTF-8\n"},
    {"DescriptionTooLong", {"build", "--description", std::string(257, 'd')}, 2,
     "kxbuild: --description {257 d}: the text is longer than 256 characters\n"},
    // Every command's own mistakes.
    {"NoCommand", {}, 2, "kxbuild: no command given: build, list, extract, verify or manifest\n"},
    {"NoSuchCommand", {"pack", "x"}, 2,
     "kxbuild: pack: no such command; write build, list, extract, verify or manifest\n"},
    {"ItemInsteadOfCommand", {"{notes}"}, 2,
     "kxbuild: {notes}: no such command; write build, list, extract, verify or manifest\n"},
    {"OptionBeforeCommand", {"--level", "5", "build"}, 2,
     "kxbuild: --level: the command comes first (build, list, extract, verify or manifest), then its "
     "options\n"},
    {"ListWithoutInstaller", {"list"}, 2,
     "kxbuild: missing INSTALLER\nusage: kxbuild list INSTALLER (kxbuild --help says more)\n"},
    {"VerifyTwoInstallers", {"verify", "a.exe", "b.exe"}, 2,
     "kxbuild: verify takes INSTALLER only; more given: b.exe\n"
     "usage: kxbuild verify INSTALLER (kxbuild --help says more)\n"},
    {"ExtractWithoutFolder", {"extract", "a.exe"}, 2,
     "kxbuild: missing DIR\n"
     "usage: kxbuild extract INSTALLER DIR [options] (kxbuild --help says more)\n"},
    {"ExtractUnknownOption", {"extract", "a.exe", "dir", "--expnd"}, 2,
     "kxbuild: --expnd: no such option; did you mean --expand?\n"
     "usage: kxbuild extract INSTALLER DIR [options] (kxbuild --help says more)\n"},
    // The forms it takes.
    {"ValuesAfterEquals", {"build", "--stub={stub}", "--output={out}", "--codec=gzip",
                           "--level=5", "--threads=1", "--without-setup", "{notes}"}, 0,
     "kxbuild: warning: the installer would not start setup.exe"},
    {"EndOfOptions", {"build", "--stub", "{stub}", "-o", "{out}", "--without-setup", "--",
                      "-notes.txt={notes}"}, 0,
     "kxbuild: warning: the installer would not start setup.exe"},
    {"OptionsAfterItems", {"build", "{notes}", "--without-setup", "--stub", "{stub}", "-o",
                           "{out}"}, 0,
     "kxbuild: warning: the installer would not start setup.exe"},
};

// Replaces every occurrence and resumes the search just after the inserted text, so a replacement
// that contains from is not replaced again. For example, "a{x}b{x}" with {x} turned into 1 gives
// "a1b1".
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, SaysWhatIsWrongInOneLineThenTheUsageLine) {
  const CommandLineCase& c = GetParam();
  // The scratch folder holds the notes file and is where {out} points, so the existence checks
  // below see only this row's installer.
  const ScratchDir dir;
  const std::string notes = dir.path() + "/notes.txt";
  WriteWholeFile(notes, "notes\n");
  // The same four placeholders are filled in arguments and expected text alike. {257 d} appears
  // only in expected output, because the DescriptionTooLong row already passes its 257 letters as
  // the argument.
  const auto fill = [&](const std::string& text) {
    return Replaced(Replaced(Replaced(Replaced(text, "{stub}", ToolFixture("stub.exe")), "{out}",
                                      dir.path() + "/out.exe"),
                             "{notes}", notes),
                    "{257 d}", std::string(257, 'd'));
  };
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(fill(a));
  const ProgramRun run = RunKxbuild(args);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
  std::string expected = fill(c.output);
  // An accepted build prints more after the warning, so only the start of its output is compared,
  // and the installer must have been written.
  if (c.exitCode == 0) {
    EXPECT_EQ(run.output.rfind(expected, 0), 0u) << run.output;
    EXPECT_TRUE(fs::exists(dir.path() + "/out.exe"));
    return;
  }
  // The command's usage line follows, unless the row names it; never the whole usage.
  if (std::count(expected.begin(), expected.end(), '\n') == 1)
    expected += c.args.empty() || c.args[0] != "build" ? kAnyHint : kBuildHint;
  // The whole output is compared, so a refusal may print nothing beyond its message and one usage
  // line.
  EXPECT_EQ(run.output, expected);
  // A refused command must not leave even a partial installer behind.
  EXPECT_FALSE(fs::exists(dir.path() + "/out.exe"));
}

// Each test is named after its row's title, and googletest accepts only letters, digits and
// underscores in such a name.
INSTANTIATE_TEST_SUITE_P(Rows, CommandLineTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace kx::test
