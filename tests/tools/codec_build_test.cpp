// Installers whose folders are packed with zstd or xz, read back as the stub
// reads them, and the builder's codec options, progress line and summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/file_io.h"
#include "tests/support/case_name.h"
#include "tests/support/test_support.h"
#include "tests/tools/tools_test_support.h"
#include "tests/tools/pack_pieces.h"
#include "tools/build_progress.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// Builds installers from a sample setup folder with each codec through kxbuild, then reads them
// back with list, verify and extract, and checks that the bytes do not depend on the thread count.
// Other tests inspect the frames of zstd and xz packs, the option sets refused with exit code 2,
// and that zstd at level 19 is the default. BuildProgress is also driven directly to check its
// live line and its silence when it is off.
struct CodecCase {
  const char* name;
  const char* codec;
  const char* pack;  // the folder's pack name
};

class CodecBuildTest : public ::testing::TestWithParam<CodecCase> {
 protected:
  std::string Path(const std::string& rel) const { return dir_.path() + "/" + rel; }

  // The extra flags go between the codec and the item, so the item is always the last argument.
  // The setup tree is written on the first call only, so a test that builds several times packs
  // the same files each time.
  ProgramRun Build(const std::string& output, std::vector<std::string> extra = {}) const {
    if (!fs::exists(Path("setup"))) WriteSetupTree(Path("setup"));
    std::vector<std::string> args{"build", "--stub", ToolFixture("stub.exe"), "-o", output,
                                  "--codec", GetParam().codec};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(Path("setup"));
    return RunKxbuild(args);
  }

  ScratchDir dir_;
};

TEST_P(CodecBuildTest, FolderPackListsVerifiesAndExpandsAsTheInstallerDoes) {
  const ProgramRun build = Build(Path("kx.exe"));
  ASSERT_EQ(build.exitCode, 0) << build.output;
  const ProgramRun list = RunKxbuild({"list", Path("kx.exe")});
  // A list entry is the pack name indented by two spaces on a line of its own, so the search for "
  // setup.szt\n" in the zstd row matches a whole entry.
  EXPECT_NE(list.output.find(std::string("  ") + GetParam().pack + "\n"), std::string::npos)
      << list.output;
  const ProgramRun verify = RunKxbuild({"verify", Path("kx.exe")});
  EXPECT_EQ(verify.exitCode, 0) << verify.output;
  EXPECT_NE(verify.output.find(std::string("setup.exe from ") + GetParam().pack), std::string::npos)
      << verify.output;
  // --expand also unpacks the folder pack, so out should hold the original files; the expected
  // tree is written afresh with the same writer for the comparison.
  const ProgramRun extract = RunKxbuild({"extract", Path("kx.exe"), Path("out"), "--expand"});
  ASSERT_EQ(extract.exitCode, 0) << extract.output;
  WriteSetupTree(Path("expected"));
  ExpectSameTree(Path("expected"), Path("out"));
}

TEST_P(CodecBuildTest, TheThreadCountNeverChangesTheBytes) {
  // Frames of 64 KiB: the folder (about 190 KB) is cut in several.
  std::string first;
  // The first build's bytes become the reference, so the builds at 2 and 3 threads and the repeat
  // at 1 must all match it byte for byte.
  for (const char* threads : {"1", "2", "3", "1"}) {
    const std::vector<std::string> extra{"--level", "3", "--threads", threads, "--frame-size", "64K"};
    // gzip refuses --frame-size, so its row drops the last two flags and keeps --level 3 --threads
    // N; zstd and xz get all six.
    ASSERT_EQ(Build(Path("kx.exe"), GetParam().codec == std::string("gzip")
                                        ? std::vector<std::string>(extra.begin(), extra.end() - 2)
                                        : extra)
                  .exitCode,
              0);
    const std::string bytes = ReadWholeFile(Path("kx.exe"));
    if (first.empty()) first = bytes;
    EXPECT_TRUE(bytes == first) << threads << " threads";
  }
}

TEST_P(CodecBuildTest, QuietWithoutATerminalAndOneSummaryLine) {
  const ProgramRun build = Build(Path("kx.exe"));
  ASSERT_EQ(build.exitCode, 0) << build.output;
  // The output here is not a terminal, so no live progress may show: neither a carriage return,
  // which clearing the live line uses, nor its "packing" text.
  EXPECT_EQ(build.output.find('\r'), std::string::npos) << build.output;
  EXPECT_EQ(build.output.find("packing"), std::string::npos) << build.output;
  const std::string size = std::to_string(fs::file_size(Path("kx.exe")));
  // rfind at position 0 is a starts-with test: the output must open with the summary naming the
  // installer and its single pack.
  EXPECT_EQ(build.output.rfind("wrote " + Path("kx.exe") + ": 1 pack, ", 0), 0u) << build.output;
  EXPECT_NE(build.output.find("(ratio 0."), std::string::npos) << build.output;
  EXPECT_NE(build.output.find("installer " + size + " bytes, stub " + ToolFixture("stub.exe") +
                              " (given with --stub)\n"),
            std::string::npos)
      << build.output;
  EXPECT_EQ(std::count(build.output.begin(), build.output.end(), '\n'), 1) << build.output;
}

// Each row gives the test name, the value for --codec and the pack name the folder gets with it:
// setup.stz for gzip, setup.szt for zstd, setup.sxt for xz.
INSTANTIATE_TEST_SUITE_P(Codecs, CodecBuildTest,
                         ::testing::Values(CodecCase{"gzip", "gzip", "setup.stz"},
                                           CodecCase{"zstd", "zstd", "setup.szt"},
                                           CodecCase{"xz", "xz", "setup.sxt"}),
                         CaseName());

// The pieces the installer decodes side by side: each zstd frame and each
// xz block holds the size asked for (the last one the rest), states its
// content size, and carries its checksum.
TEST(FrameSizeTest, FoldersAreCutIntoPiecesOfTheSizeAsked) {
  ScratchDir dir;
  WriteSetupTree(dir.path() + "/setup");
  for (const char* codec : {"zstd", "xz"}) {
    const std::string out = NativePath(dir / (std::string(codec) + ".exe"));
    ASSERT_EQ(RunKxbuild({"build", "--stub", ToolFixture("stub.exe"), "-o", out, "--codec", codec,
                          "--level", "3", "--frame-size", "64K", dir.path() + "/setup"})
                  .exitCode,
              0);
    const std::string raw = NativePath(dir / (std::string(codec) + "-raw"));
    // Without --expand, extract leaves the pack as stored, so ZstdPieces or XzPieces can split it.
    ASSERT_EQ(RunKxbuild({"extract", out, raw}).exitCode, 0);
    const std::string pack =
        ReadWholeFile(raw + "/setup." + (codec == std::string("zstd") ? "szt" : "sxt"));
    const std::vector<PackPiece> pieces =
        codec == std::string("zstd") ? ZstdPieces(pack) : XzPieces(pack);
    // 64K is 65536 bytes. At least three pieces shows the folder was really cut: every piece but
    // the last is exactly that size, and the last holds a remainder that must not be empty.
    ASSERT_GE(pieces.size(), 3u) << codec;
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (i + 1 < pieces.size()) {
        EXPECT_EQ(pieces[i].contentSize, 65536u) << codec << " " << i;
      }
      EXPECT_GT(pieces[i].contentSize, 0u) << codec << " " << i;
      EXPECT_TRUE(pieces[i].sizesStated) << codec << " " << i;
      EXPECT_TRUE(pieces[i].checked) << codec << " " << i;
    }
  }
}

TEST(CodecOptionsTest, UnknownCodecsAndLevelsOutOfRangeAreUsageErrors) {
  ScratchDir dir;
  WriteWholeFile(dir / "m.txt", "m");
  // Every set must be refused: an unknown or missing codec, a level outside its codec's range or
  // not a number, zero threads, and frame sizes that are zero, below 64K, above 32M, 65M for xz,
  // in gigabytes, not a number, missing, or given for gzip.
  const std::vector<std::vector<std::string>> bad = {
      {"--codec", "bzip2"}, {"--codec"},           {"--level", "0"},
      {"--level", "x"},     {"--codec", "zstd", "--level", "20"},
      {"--codec", "xz", "--level", "10"}, {"--codec", "gzip", "--level", "10"},
      {"--level", "20"}, {"--threads", "0"}, {"--frame-size", "0"}, {"--frame-size", "63K"},
      {"--frame-size", "33M"}, {"--codec", "xz", "--frame-size", "65M"}, {"--frame-size", "8G"},
      {"--frame-size", "x"}, {"--frame-size"}, {"--codec", "gzip", "--frame-size", "1M"}};
  for (const std::vector<std::string>& flags : bad) {
    std::vector<std::string> args{"build", "--stub", ToolFixture("stub.exe"), "-o",
                                  NativePath(dir / "out.exe")};
    args.insert(args.end(), flags.begin(), flags.end());
    args.push_back(NativePath(dir / "m.txt"));
    // The failure message names the first flag and, when there is one, its value.
    EXPECT_EQ(RunKxbuild(args).exitCode, 2) << flags[0] << " " << (flags.size() > 1 ? flags[1] : "");
    EXPECT_FALSE(FileExists(dir / "out.exe"));
  }
}

// Without --codec a folder is packed with zstd at level 19.
TEST(CodecOptionsTest, ZstdIsTheDefault) {
  ScratchDir dir;
  WriteSetupTree(dir.path() + "/setup");
  const std::string out = NativePath(dir / "kx.exe");
  const std::vector<std::string> build{"build", "--stub", ToolFixture("stub.exe"), "-o", out};
  std::vector<std::string> plain = build, named = build;
  plain.push_back(dir.path() + "/setup");
  ASSERT_EQ(RunKxbuild(plain).exitCode, 0);
  ASSERT_EQ(RunKxbuild({"extract", out, NativePath(dir / "raw")}).exitCode, 0);
  const std::string pack = ReadWholeFile(dir / "raw\\setup.szt");
  ASSERT_GE(pack.size(), 4u);
  // The pack must begin with these four bytes, which the test's message takes as the start of a
  // zstd frame.
  EXPECT_EQ(pack.substr(0, 4), std::string("\x28\xB5\x2F\xFD")) << "not a zstd frame";
  // The same bytes as when zstd and its level are named.
  const std::string defaultBytes = ReadWholeFile(out);
  named.insert(named.end(), {"--codec", "zstd", "--level", "19", dir.path() + "/setup"});
  ASSERT_EQ(RunKxbuild(named).exitCode, 0);
  EXPECT_EQ(ReadWholeFile(out), defaultBytes);
}

TEST(BuildProgressTest, LiveLineTellsFilesBytesRateAndTimeLeftThenClears) {
  std::ostringstream out;
  // The arguments are 3 files and 4,000,000 bytes. After 1,000,000 bytes the line reads 1.0/4.0
  // MB, so an MB here is a million bytes. The whole output is searched, so the line drawn before
  // AddFile is enough to match "0/3".
  tools::BuildProgress progress(out, true, 3, 4000000);
  progress.AddBytes(1000000);
  progress.AddFile();
  const std::string shown = out.str();
  EXPECT_NE(shown.find("packing: 0/3 files, 1.0/4.0 MB, "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" MB/s, "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" left"), std::string::npos) << shown;
  progress.Finish();
  // Finish must end with a carriage return and the terminal's erase-to-end-of-line sequence, so
  // the live line is wiped rather than left on screen.
  EXPECT_EQ(out.str().substr(out.str().size() - 4), "\r\033[K");

  std::ostringstream quiet;
  tools::BuildProgress off(quiet, false, 3, 4000000);
  off.AddBytes(1000000);
  off.Finish();
  EXPECT_EQ(quiet.str(), "");
}

}  // namespace
}  // namespace kx::test
