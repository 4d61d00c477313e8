#include <gtest/gtest.h>

#include <vector>

#include "archive/tar_reader.h"
#include "tests/support/tar_image.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::ScratchDir;
using test::TarEnd;
using test::TarEntry;
using test::TarEntrySpec;
using test::TarHeader;

struct OctalCase {
  const char* field;
  size_t width;
  int64_t value;
};

TEST(ParseTarOctalTest, ReadsFieldsTheWayTheReaderDefinesIt) {
  const OctalCase cases[] = {
      {"0000644", 8, 0644},          {"  644 \0", 8, 0644},       {"644\0" "777", 8, 0644},
      {"12 34", 8, 012},             {"", 8, 0},                  {"77777777777", 12, 077777777777},
      {"00000001001", 12, 01001},    {"12345678", 8, 012345670 | 8},  // '8' merged in unvalidated
      {"1\t", 8, 1},
  };
  for (const OctalCase& c : cases)
    EXPECT_EQ(ParseTarOctal(c.field, c.width), c.value) << '"' << c.field << '"';
  // A field filled to its width has no NUL: only its own bytes count.
  EXPECT_EQ(ParseTarOctal("1234567" "1", 7), 01234567);
}

TEST(ParseTarHeaderTest, FillsEveryField) {
  std::string block = TarHeader(TarEntrySpec("dir/file.txt", "12345").Link("target"));
  block.replace(100, 8, std::string("0006754\0", 8));   // setuid, setgid, rwxr-xr--
  block.replace(136, 12, std::string("00000250600\0", 12));  // 86400 seconds: one day
  block.replace(329, 8, std::string("0000003\0", 8));
  block.replace(337, 8, std::string("0000011\0", 8));
  // Re-checksum the edited block the way the reader does.
  unsigned sum = 0;
  for (int i = 0; i < 345; ++i) sum += (i >= 148 && i < 156) ? 0x20 : static_cast<unsigned char>(block[i]);
  char field[8];
  std::snprintf(field, sizeof field, "%06o", sum);
  block.replace(148, 7, std::string(field, 6) + '\0');

  TTarDirRec e;
  ParseTarHeader(reinterpret_cast<const unsigned char*>(block.data()), 1536, e);
  EXPECT_EQ(e.EntryName, "dir/file.txt");
  EXPECT_EQ(e.DataSize, 5);
  EXPECT_DOUBLE_EQ(e.ModifiedAt, 25570.0);
  EXPECT_EQ(e.AccessBits, tarOwnerRead | tarOwnerWrite | tarOwnerExec | tarGroupRead |
                              tarGroupExec | tarOtherRead);
  EXPECT_EQ(e.SpecialBits, tarSetUid | tarSetGid);
  EXPECT_EQ(e.EntryType, tetRegular);
  EXPECT_EQ(e.LinkTarget, "target");
  EXPECT_EQ(e.OwnerId, 01750);
  EXPECT_EQ(e.GroupId, 01750);
  EXPECT_EQ(e.OwnerName, "builder");
  EXPECT_EQ(e.OwnerGroup, "staff");
  EXPECT_TRUE(e.HeaderSumOk);
  EXPECT_EQ(e.FormatTag, "ustar");
  EXPECT_EQ(e.DeviceMajor, 3);
  EXPECT_EQ(e.DeviceMinor, 9);
  EXPECT_EQ(e.HeaderOffset, 1536);
}

TEST(ParseTarHeaderTest, ChecksumCoversOnlyTheOlderLayout) {
  TTarDirRec e;
  std::string block = TarHeader(TarEntrySpec("a", "x"));
  block[400] = 'Z';  // past byte 344: ignored by the sum
  ParseTarHeader(reinterpret_cast<const unsigned char*>(block.data()), 0, e);
  EXPECT_TRUE(e.HeaderSumOk);
  block = TarHeader(TarEntrySpec("a", "x").BrokenChecksum());
  ParseTarHeader(reinterpret_cast<const unsigned char*>(block.data()), 0, e);
  EXPECT_FALSE(e.HeaderSumOk);
}

TEST(EntryTypeTest, MapsEveryTypeFlag) {
  struct Row {
    char flag;
    TarEntryType type;
    const char* name;
    bool data;
  };
  const Row rows[] = {
      {'\0', tetRegular, "Regular", true},        {'0', tetRegular, "Regular", true},
      {'1', tetLink, "Link", false},              {'2', tetSymbolicLink, "Symbolic Link", false},
      {'3', tetCharFile, "Char File", true},      {'4', tetBlockFile, "Block File", true},
      {'5', tetDirectory, "Directory", false},    {'6', tetFifo, "FIFO File", false},
      {'7', tetContiguous, "Contiguous", true},   {'D', tetDirDump, "Dir Dump", true},
      {'M', tetMultivol, "Multivol", true},       {'V', tetVolumeHeader, "Volume Header", false},
      {'x', tetRegular, "Regular", true},         {'L', tetRegular, "Regular", true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(EntryTypeFor(r.flag), r.type) << r.flag;
    EXPECT_STREQ(EntryTypeName(r.type), r.name);
    EXPECT_EQ(EntryTypeCarriesData(r.type), r.data) << r.flag;
  }
}

std::vector<TTarDirRec> ReadAll(const std::string& path) {
  TTarArchive tar(path, false);
  std::vector<TTarDirRec> out;
  TTarDirRec e;
  while (tar.ReadNextHeader(e)) out.push_back(e);
  return out;
}

std::vector<TTarDirRec> ReadAllBytes(const std::string& bytes) {
  ScratchDir dir;
  test::WriteWholeFile(dir / "a.tar", bytes);
  return ReadAll(dir / "a.tar");
}

TEST(TarArchiveTest, ReadsArchivesOfTheRealTools) {
  struct Row {
    const char* fixture;
    const char* formatTag;
    std::vector<std::string> names;
  };
  const Row rows[] = {
      {"gnu_v7.tar", "", {"./", "./docs/", "./docs/a.txt", "./empty.txt", "./sub/", "./sub/deep/",
                          "./sub/deep/file.bin", "./version.txt"}},
      {"gnu_ustar.tar", "ustar", {"docs/", "docs/a.txt", "empty.txt", "sub/", "sub/deep/",
                                  "sub/deep/file.bin", "version.txt"}},
      {"python_ustar.tar", "ustar", {"docs/", "docs/a.txt", "version.txt"}},
      {"python_gnu.tar", "ustar", {"sub/", "sub/deep/", "sub/deep/file.bin"}},
  };
  for (const Row& r : rows) {
    std::vector<TTarDirRec> entries = ReadAll(test::FixturePath(r.fixture));
    std::vector<std::string> names;
    for (const TTarDirRec& e : entries) {
      names.push_back(e.EntryName);
      EXPECT_TRUE(e.HeaderSumOk) << r.fixture << " " << e.EntryName;
      EXPECT_EQ(e.FormatTag, r.formatTag) << r.fixture;
      if (e.EntryName.back() == '/') {
        EXPECT_EQ(e.EntryType, tetDirectory) << r.fixture;
      }
      if (e.EntryName.find("file.bin") != std::string::npos) {
        EXPECT_EQ(e.DataSize, 70001);
      }
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, r.names) << r.fixture;
  }
}

TEST(TarArchiveTest, SkipsDataAndFillerBetweenHeaders) {
  const std::string archive = TarEntry(TarEntrySpec("a.bin", std::string(513, 'a'))) +
                              TarEntry(TarEntrySpec("b.bin", "b")) + TarEnd();
  const std::vector<TTarDirRec> entries = ReadAllBytes(archive);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].HeaderOffset, 512 + 1024);
}

TEST(TarArchiveTest, StopsAtTheFirstZeroBlockOrWhenLessThanABlockRemains) {
  EXPECT_EQ(ReadAllBytes(TarEntry(TarEntrySpec("a", "1")) + TarEnd() + TarEntry(TarEntrySpec("hidden", ""))).size(), 1u);
  EXPECT_EQ(ReadAllBytes(TarEntry(TarEntrySpec("a", "1")) + TarEntry(TarEntrySpec("b", "2")) + std::string(511, 'x')).size(),
            2u);
  // A size running past the end cannot be skipped: the walk ends there.
  EXPECT_EQ(ReadAllBytes(TarEntry(TarEntrySpec("a", "1").Size("77777777777")) + TarEntry(TarEntrySpec("b", ""))).size(), 1u);
}

TEST(TarArchiveTest, MismatchedChecksumStillYieldsTheEntry) {
  const std::vector<TTarDirRec> entries =
      ReadAllBytes(TarEntry(TarEntrySpec("bad", "x").BrokenChecksum()) + TarEnd());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_FALSE(entries[0].HeaderSumOk);
}

TEST(TarArchiveTest, CopyEntryDataRaisesWhenDataRunsPastTheEnd) {
  ScratchDir dir;
  std::string archive = TarEntry(TarEntrySpec("big.bin", std::string(2000, 'z')));
  archive.resize(512 + 1000);
  test::WriteWholeFile(dir / "a.tar", archive);
  TTarArchive tar(dir / "a.tar", true);
  TTarDirRec e;
  ASSERT_TRUE(tar.ReadNextHeader(e));
  EXPECT_THROW(tar.SaveEntryToFile(dir / "big.bin"), DamagedData);
  EXPECT_FALSE(FileExists(dir / "big.bin")) << "a cut entry left a short file";
}

TEST(TarArchiveTest, RaisesWhenTheArchiveCannotBeOpened) {
  ScratchDir dir;
  EXPECT_THROW(TTarArchive(dir / "missing.tar", true), Error);
}

TEST(TarArchiveTest, RewindAndSeekArchive) {
  ScratchDir dir;
  test::WriteWholeFile(dir / "a.tar", TarEntry(TarEntrySpec("a", "1")) + TarEntry(TarEntrySpec("b", "2")) + TarEnd());
  TTarArchive tar(dir / "a.tar", false);
  TTarDirRec e;
  tar.SeekArchive(512 * 2);
  ASSERT_TRUE(tar.ReadNextHeader(e));
  EXPECT_EQ(e.EntryName, "b");
  tar.SeekArchive(1 << 20);  // past the end: ignored
  tar.Rewind();
  ASSERT_TRUE(tar.ReadNextHeader(e));
  EXPECT_EQ(e.EntryName, "a");
}

}  // namespace
}  // namespace kx
