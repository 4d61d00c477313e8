// What the builder's version 2 record states of each pack, from the packs
// themselves and their trial expansion; and installers made by hand that
// verify and extract must hold to their record as the installer does.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/pack_format.h"
#include "platform/file_io.h"
#include "tests/support/installer_image.h"
#include "tests/support/tar_image.h"
#include "tests/support/test_support.h"
#include "tests/tools/tools_test_support.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// A fixture as the system spells its path: kxbuild takes it on its command line.
std::string Fixture(const std::string& name) { return NativePath(FixturePath(name)); }

class RecordFactsTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& rel) const { return dir_.path() + "/" + rel; }
  std::string Write(const std::string& rel, const std::string& bytes) const {
    WriteWholeFile(Path(rel), bytes);
    return Path(rel);
  }
  // The record's lines after its first, one per pack.
  std::vector<std::string> RecordLines(const std::vector<std::string>& items) const {
    std::vector<std::string> args{"build", "--without-setup", "--allow-overlap", "--stub",
                                  ToolFixture("stub.exe"), "-o", Path("kx.exe")};
    args.insert(args.end(), items.begin(), items.end());
    const ProgramRun run = RunKxbuild(args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string bytes = ReadWholeFile(Path("kx.exe"));
    const size_t from = bytes.find("kx-pack-record 3\n");
    const size_t to = bytes.find("end kx-pack-record\n");
    if (from == std::string::npos || to == std::string::npos) return {};
    std::istringstream text(bytes.substr(from + 17, to - from - 17));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
  // A hand-made installer: the test stub and these bytes after it.
  std::string Installer(const std::string& payload) const {
    return Write("made.exe", ReadWholeFile(ToolFixture("stub.exe")) + payload);
  }

  ScratchDir dir_;
};

std::string Size(const std::string& fixture) {
  return std::to_string(fs::file_size(NativePath(Fixture(fixture))));
}

// Word `n` (from 0) of a record line: kind, sum, length, expanded, delivered, name.
std::string Word(const std::string& line, int n) {
  std::istringstream words(line);
  std::string w;
  for (int i = 0; i <= n; ++i) words >> w;
  return w;
}

TEST_F(RecordFactsTest, EachLineStatesTheKindLengthExpandedLengthAndDeliveryOfItsPack) {
  const std::string gz = ReadWholeFile(Fixture("counting.txt.gz"));
  const std::vector<std::string> lines = RecordLines({
      "one.sgz=" + Fixture("counting.txt.gz"),
      "two.sgz=" + Write("two.gz", gz + gz),
      "named.sgz=" + Fixture("named.gz"),
      "data.szs=" + Fixture("counting.txt.zst"),
      "data.sxt=" + Fixture("gnu_v7.tar.xz"),
      "files.str=" + Fixture("files_only.tar"),
      "notes.txt=" + Write("notes.txt", "notes"),
  });
  const std::string counting = Size("counting.txt");
  const std::string twice = std::to_string(2 * std::stoll(counting));
  // The tars deliver their files' data: the fixture tree's files.
  const auto sum = [](std::initializer_list<const char*> files) {
    uint64_t bytes = 0;
    for (const char* f : files) bytes += fs::file_size(NativePath(FixturePath("tree")) + "/" + f);
    return std::to_string(bytes);
  };
  const std::string v7 = sum({"docs/a.txt", "empty.txt", "sub/deep/file.bin", "version.txt"});
  const struct {
    const char* kind;
    std::string length, expanded, delivered;
    const char* name;
  } expected[] = {
      // One member whose header lies in its first 64 bytes: its ends.
      {"crc32-ends", Size("counting.txt.gz"), counting, counting, "one.sgz"},
      // Two members: the header of the second is covered by no CRC.
      {"crc32", std::to_string(2 * gz.size()), twice, twice, "two.sgz"},
      // A stored name of 70 bytes: the header passes the first 64.
      {"crc32", Size("named.gz"), Size("random.bin"), Size("random.bin"), "named.sgz"},
      {"crc32", Size("counting.txt.zst"), counting, counting, "data.szs"},
      {"crc32", Size("gnu_v7.tar.xz"), Size("gnu_v7.tar"), v7, "data.sxt"},
      {"crc32", Size("files_only.tar"), Size("files_only.tar"),
       sum({"docs/a.txt", "sub/deep/file.bin"}), "files.str"},
      {"crc32", "5", "5", "5", "notes.txt"},
  };
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(Word(lines[i], 0), expected[i].kind) << lines[i];
    EXPECT_EQ(Word(lines[i], 2), expected[i].length) << lines[i];
    EXPECT_EQ(Word(lines[i], 3), expected[i].expanded) << lines[i];
    EXPECT_EQ(Word(lines[i], 4), expected[i].delivered) << lines[i];
    EXPECT_EQ(Word(lines[i], 5), expected[i].name) << lines[i];
  }
}

// Installers with a record whose packs are not what their names say: the
// builder refuses them now, but installers made before, or by hand, were
// passed by verify ("all match, will run"), and the installer ran them.
TEST_F(RecordFactsTest, VerifyAndExtractHoldEveryPackToItsRecord) {
  const std::string gz = ReadWholeFile(Fixture("counting.txt.gz"));
  std::string second = gz;
  second[0] ^= 0x01;
  const std::string tar = ReadWholeFile(Fixture("files_only.tar"));
  const std::string setup = Pack("setup.exe\n", "MZ setup");
  const struct {
    const char* title;
    std::string payload;
    const char* pack;
    const char* why;
  } rows[] = {
      {"a gzip pack of random bytes, version 1",
       RecordPack({{"setup.exe", "MZ setup"}, {"data.sgz", NoiseBytes(200000, 9)}}) + setup +
           Pack("data.sgz\n", NoiseBytes(200000, 9)),
       "data.sgz", "it is not gzip data"},
      {"a gzip tar that is a plain tar, version 1",
       RecordPack({{"setup.exe", "MZ setup"}, {"files.stz", tar}}) + setup + Pack("files.stz\n", tar),
       "files.stz", "it is not gzip data"},
      {"two members, the second's magic changed, version 1",
       RecordPack({{"setup.exe", "MZ setup"}, {"two.sgz", gz + second}}) + setup +
           Pack("two.sgz\n", gz + second),
       "two.sgz", "bytes follow its last gzip member"},
      {"an expansion longer than recorded, version 2",
       RecordedPayload2({{"setup.exe", "MZ setup"}, {"data.szs", ReadWholeFile(Fixture("data.zst")), 7}}),
       "data.szs", "it expands to more than the 7 bytes recorded for it"},
      {"an expansion shorter than recorded, version 2",
       RecordedPayload2({{"setup.exe", "MZ setup"}, {"data.szs", ReadWholeFile(Fixture("data.zst")), 9}}),
       "data.szs", "it expands to 8 bytes, not the 9 recorded for it"},
  };
  for (const auto& r : rows) {
    const std::string installer = Installer(r.payload);
    const ProgramRun verify = RunKxbuild({"verify", installer});
    EXPECT_EQ(verify.exitCode, 1) << r.title << "\n" << verify.output;
    EXPECT_NE(verify.output.find("integrity record: present"), std::string::npos) << verify.output;
    EXPECT_NE(verify.output.find(std::string("pack ") + r.pack + ": "), std::string::npos)
        << r.title << "\n" << verify.output;
    EXPECT_NE(verify.output.find(r.why), std::string::npos) << r.title << "\n" << verify.output;
    EXPECT_NE(verify.output.find("will NOT run"), std::string::npos) << verify.output;
    const ProgramRun extract = RunKxbuild({"extract", installer, Path("out"), "--expand"});
    EXPECT_EQ(extract.exitCode, 1) << r.title << "\n" << extract.output;
    EXPECT_NE(extract.output.find(r.why), std::string::npos) << r.title << "\n" << extract.output;
    fs::remove_all(Path("out"));
  }
}

// The verdict on setup.exe is the installer's: a plain pack of that name,
// or the entry at the top of a tar pack, starts; anything else does not.
TEST_F(RecordFactsTest, VerifySaysWhetherTheInstallerStartsSetup) {
  const std::string tar = ReadWholeFile(Fixture("setup.tar"));  // ./setup.exe, ./version.txt
  const struct {
    const char* title;
    std::string payload;
    const char* says;
    int exitCode;
  } rows[] = {
      {"a plain pack", Pack("setup.exe\n", "MZ") + Pack("KX6\n", "x"),
       "setup program: setup.exe from setup.exe\nresult: the installer will run", 0},
      {"in a tar pack", Pack("KX6\n", "x") + Pack("setup.str\n", tar),
       "setup program: setup.exe from setup.str\nresult: the installer will run", 0},
      {"no such pack or entry", Pack("bundle.str\n", ReadWholeFile(Fixture("files_only.tar"))),
       "setup program: no pack delivers setup.exe", 1},
      {"a folder of that name", Pack("bundle.str\n", TarEntry(TarEntrySpec("setup.exe/", "", '5')) + TarEnd()),
       "setup program: setup.exe would be a folder, made by bundle.str", 1},
      {"an empty plain pack", Pack("setup.exe\n", "") + Pack("KX6\n", "x"),
       "setup program: setup.exe from setup.exe would be an empty file", 1},
  };
  for (const auto& r : rows) {
    const ProgramRun verify = RunKxbuild({"verify", Installer(r.payload)});
    EXPECT_EQ(verify.exitCode, r.exitCode) << r.title << "\n" << verify.output;
    EXPECT_NE(verify.output.find(r.says), std::string::npos) << r.title << "\n" << verify.output;
  }
}

}  // namespace
}  // namespace kx::test
