// The stub a build takes without --stub: found from the builder's own place
// in each layout it ships in, the Debian package, the Windows zip and the
// build trees, and named in the build's summary and --version.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/tools/tools_test_support.h"
#include "tools/stub_location.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// One installed layout: the builder's path, the other files beside it, the language asked for and
// the stub that must be found.
struct LayoutCase {
  const char* title;
  const char* program;              // the builder, relative to the scratch folder
  std::vector<const char*> files;   // the other files there
  const char* language;
  const char* expected;             // the stub found; empty: none
};

// gtest prints a parameter with this, so failure messages name the case by its title.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.title; }

// In these cases language it takes kxstub.exe, other languages take kxstub-<language>.exe and find
// none when only kxstub.exe is there; share/kxbuild is preferred to the builder's own folder, and
// a CMakeCache.txt beside the builder's tree lets a sibling tree's app folder be searched.
const LayoutCase kLayouts[] = {
    {"Deb", "usr/bin/kxbuild", {"usr/share/kxbuild/kxstub.exe"}, "it",
     "usr/share/kxbuild/kxstub.exe"},
    {"DebGerman", "usr/bin/kxbuild",
     {"usr/share/kxbuild/kxstub.exe", "usr/share/kxbuild/kxstub-de.exe"}, "de",
     "usr/share/kxbuild/kxstub-de.exe"},
    {"DebLanguageNotShipped", "usr/bin/kxbuild", {"usr/share/kxbuild/kxstub.exe"}, "fr", ""},
    {"Zip", "kxbuild-6/kxbuild.exe", {"kxbuild-6/kxstub.exe", "kxbuild-6/kxstub-en.exe"}, "en",
     "kxbuild-6/kxstub-en.exe"},
    {"ShareBeforeBeside", "usr/bin/kxbuild",
     {"usr/bin/kxstub.exe", "usr/share/kxbuild/kxstub.exe"}, "it",
     "usr/share/kxbuild/kxstub.exe"},
    {"HostTreeBesideWindowsTree", "build/host/tools/kxbuild",
     {"build/host/CMakeCache.txt", "build/win/app/kxstub.exe"}, "it", "build/win/app/kxstub.exe"},
    {"WindowsTree", "build/win/tools/kxbuild.exe",
     {"build/win/CMakeCache.txt", "build/win/app/kxstub-fr.exe"}, "fr",
     "build/win/app/kxstub-fr.exe"},
    // Without a CMake cache the folder is no build tree: its neighbours are not looked at.
    {"NoTreeNoNeighbours", "opt/host/tools/kxbuild", {"opt/win/app/kxstub.exe"}, "it", ""},
    {"NothingShipped", "usr/bin/kxbuild", {}, "it", ""},
};

class StubLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StubLayoutTest, FindsTheShippedStubFromTheBuildersPlace) {
  const LayoutCase& c = GetParam();
  const ScratchDir dir;
  const fs::path root = dir.path();
  // Every file is written with its own relative path as content, so files are told apart by bytes
  // as well as by name.
  fs::create_directories((root / c.program).parent_path());
  WriteWholeFile((root / c.program).string(), "builder");
  for (const char* file : c.files) {
    fs::create_directories((root / file).parent_path());
    WriteWholeFile((root / file).string(), file);
  }
  const auto stub = tools::ShippedStub(root / c.program, c.language);
  // An empty expected path means nothing may be found; the streamed message is evaluated only when
  // the check fails, that is when stub holds a path.
  if (*c.expected == '\0') {
    EXPECT_FALSE(stub) << stub->string();
  } else {
    ASSERT_TRUE(stub);
    // Both sides go through weakly_canonical so two spellings of the same path, such as one
    // through "..", compare equal.
    EXPECT_EQ(fs::weakly_canonical(*stub), fs::weakly_canonical(root / c.expected));
  }
}

// Test names take the case title, e.g.
// Layouts/StubLayoutTest.FindsTheShippedStubFromTheBuildersPlace/Deb.
INSTANTIATE_TEST_SUITE_P(Layouts, StubLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.title); });

// The real builder, unpacked as the Debian package lays it out.
class ShippedBuilderTest : public ::testing::Test {
 protected:
  // Copies the real kxbuild into usr/bin and the fixture stub into usr/share/kxbuild, the Debian
  // layout, and writes a sample setup folder at app.
  ShippedBuilderTest() {
    fs::create_directories(Usr("bin"));
    fs::create_directories(Usr("share/kxbuild"));
    fs::copy_file(KXBUILD_PATH, Usr("bin/kxbuild"));
    fs::copy_file(ToolFixture("stub.exe"), Usr("share/kxbuild/kxstub.exe"));
    WriteSetupTree(At("app"));
  }
  std::string At(const std::string& rel) const { return dir_.path() + "/" + rel; }
  std::string Usr(const std::string& rel) const { return At("usr/" + rel); }
  // args is taken by value so the builder's path can be put in front of it.
  ProgramRun Shipped(std::vector<std::string> args) const {
    args.insert(args.begin(), Usr("bin/kxbuild"));
    return RunProgram(args);
  }
  // Lives as long as the fixture; the constructor body runs after it exists and fills it.
  ScratchDir dir_;
};

TEST_F(ShippedBuilderTest, BuildsWithTheStubBesideItAndSaysSo) {
  // No --stub and no --language: the summary has to name the shipped stub and language it.
  const ProgramRun shipped = Shipped({"build", "-o", At("a.exe"), At("app")});
  ASSERT_EQ(shipped.exitCode, 0) << shipped.output;
  EXPECT_NE(shipped.output.find(", stub " + Usr("share/kxbuild/kxstub.exe") +
                                " (shipped with kxbuild, language it)\n"),
            std::string::npos)
      << shipped.output;
  // The same bytes as with the stub named.
  const ProgramRun named =
      RunKxbuild({"build", "--stub", ToolFixture("stub.exe"), "-o", At("b.exe"), At("app")});
  ASSERT_EQ(named.exitCode, 0) << named.output;
  // Building with the same stub named on the command line must give identical bytes, so the
  // shipped stub is the one that was used and the output does not vary between runs.
  EXPECT_EQ(ReadWholeFile(At("a.exe")), ReadWholeFile(At("b.exe")));
}

TEST_F(ShippedBuilderTest, VersionAndHelpNameTheStub) {
  for (const char* ask : {"--version", "--help"}) {
    const ProgramRun run = Shipped({ask});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("stub: " + Usr("share/kxbuild/kxstub.exe") + " (language it)\n"),
              std::string::npos)
        << ask << ": " << run.output;
  }
  // With the stub gone, --version still succeeds but names both folders searched, share/kxbuild
  // first, then bin.
  fs::remove(Usr("share/kxbuild/kxstub.exe"));
  const ProgramRun none = Shipped({"--version"});
  EXPECT_EQ(none.exitCode, 0) << none.output;
  EXPECT_NE(none.output.find("stub: none shipped beside this kxbuild (looked in " +
                             Usr("share/kxbuild") + ", " + Usr("bin") + "); build needs --stub"),
            std::string::npos)
      << none.output;
}

TEST_F(ShippedBuilderTest, AStubThatIsNotShippedIsRefusedNamingWhereItWasLookedFor) {
  // Only kxstub.exe is shipped, so asking for de fails with exit code 1, this exact message and no
  // output file.
  const ProgramRun run = Shipped({"build", "--language", "de", "-o", At("x.exe"), At("app")});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(run.output, "kxbuild: no kxstub-de.exe shipped beside this kxbuild (looked in " +
                            Usr("share/kxbuild") + ", " + Usr("bin") +
                            "); give the stub with --stub\n");
  EXPECT_FALSE(fs::exists(At("x.exe")));
}

}  // namespace
}  // namespace kx::test
