/*
 * Tests the tar reader, from its field parsers (octal numbers, sizes, whole headers, type flags)
 * up to TTarArchive reading archives from a file or from a stream that cannot seek. ReadNextHeader
 * fills one TTarDirRec per entry, and SaveEntryToFile may then copy that entry's data out. Pax and
 * GNU extended headers are never yielded as entries themselves: their values land on the entry
 * that follows. Broken extended headers, sparse entries and data cut short raise DamagedData.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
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
using test::Base256Size;
using test::GnuLongEntry;
using test::PaxEntry;
using test::PaxRecord;

// One octal case: the field's bytes, the width ParseTarOctal may read, and the value it must
// return.
struct OctalCase {
  const char* field;
  size_t width;
  int64_t value;
};

// Leading blanks are skipped and the digits end at the first blank, NUL or tab. Digits are not
// validated: in "12345678" the '8' is taken as a digit, so 01234567 * 8 + 8 gives 012345670 | 8.
// An empty field reads as 0.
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

// Each size field is 12 bytes, read as octal or as base 256. Both a negative base-256 value and
// one past 63 bits come back as -1.
TEST(ParseTarSizeTest, ReadsOctalAndBase256) {
  struct Row {
    std::string field;
    int64_t value;
  };
  const Row rows[] = {
      {std::string("00000001001\0", 12), 01001},
      {std::string("77777777777\0", 12), 077777777777},  // 8 GiB less one: the octal limit
      {Base256Size(3), 3},
      {Base256Size(2791728742ull), 2791728742ll},          // 2.6 GiB
      {Base256Size(8589934592ull), 8589934592ll},          // 8 GiB
      {Base256Size(0x7FFFFFFFFFFFFFFFull), 0x7FFFFFFFFFFFFFFFll},
      {std::string("\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xfe", 12), -1},  // negative
      {std::string("\x80\x00\x00\x01", 4) + std::string(8, '\0'), -1},  // past 63 bits
  };
  for (const Row& r : rows)
    EXPECT_EQ(ParseTarSize(reinterpret_cast<const unsigned char*>(r.field.data()), 12), r.value)
        << r.value;
}

// Edits fields at fixed offsets: mode at 100, modification time at 136, device major at 329 and
// device minor at 337. Mode 06754 is setuid (04000) plus setgid (02000) plus 0754.
TEST(ParseTarHeaderTest, FillsEveryField) {
  std::string block = TarHeader(TarEntrySpec("dir/file.txt", "12345").Link("target"));
  block.replace(100, 8, std::string("0006754\0", 8));   // setuid, setgid, rwxr-xr--
  block.replace(136, 12, std::string("00000250600\0", 12));  // 86400 seconds: one day
  block.replace(329, 8, std::string("0000003\0", 8));
  block.replace(337, 8, std::string("0000011\0", 8));
  // Re-checksum the edited block the way the reader does.
  unsigned sum = 0;
  // The sum runs over bytes 0 to 344 only, counting the eight checksum bytes (148 to 155) as
  // blanks.
  for (int i = 0; i < 345; ++i) sum += (i >= 148 && i < 156) ? 0x20 : static_cast<unsigned char>(block[i]);
  char field[8];
  // Six octal digits and a NUL are written over bytes 148 to 154. Byte 155 is left as it was.
  std::snprintf(field, sizeof field, "%06o", sum);
  block.replace(148, 7, std::string(field, 6) + '\0');

  TTarDirRec e;
  // The 1536 passed here is only recorded, as HeaderOffset.
  ParseTarHeader(reinterpret_cast<const unsigned char*>(block.data()), 1536, e);
  EXPECT_EQ(e.EntryName, "dir/file.txt");
  EXPECT_EQ(e.DataSize, 5);
  // ModifiedAt counts days: the 86400 seconds add one day to the 25569 at which the Unix epoch
  // sits on that scale.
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

// Byte 400 lies in the prefix area, past the 345 bytes the sum covers, so changing it leaves the
// checksum good.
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

// Both '\0' and '0' are regular files. An 'x' or 'L' flag met here maps to a regular entry that
// carries data. Char and block devices count as carrying data, while FIFOs and volume headers do
// not.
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

// The one record e is reused for every header and copied into the vector on each pass.
std::vector<TTarDirRec> ReadAll(const std::string& path) {
  TTarArchive tar(path, false);
  std::vector<TTarDirRec> out;
  TTarDirRec e;
  while (tar.ReadNextHeader(e)) out.push_back(e);
  return out;
}

// The scratch directory outlives the whole read, because ReadAll finishes before this function
// returns.
std::vector<TTarDirRec> ReadAllBytes(const std::string& bytes) {
  ScratchDir dir;
  test::WriteWholeFile(dir / "a.tar", bytes);
  return ReadAll(dir / "a.tar");
}

// Names are sorted before they are compared, so the order inside each fixture does not matter. The
// GNU v7 fixture has an empty format tag, and every other fixture's tag is "ustar".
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

// A source that cannot seek: what the reader reads front to back.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  int32_t Read(void* buffer, int32_t count) override {
    // at_ never passes bytes_.size(), so this difference cannot wrap.
    const size_t n = std::min(static_cast<size_t>(count), bytes_.size() - at_);
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<int32_t>(n);
  }
  // Done and Total report how far the stream has been read and how long it is.
  int64_t Done() const override { return static_cast<int64_t>(at_); }
  int64_t Total() const override { return static_cast<int64_t>(bytes_.size()); }

 private:
  std::string bytes_;
  size_t at_ = 0;
};

// What each entry showed: its name, size and link target. operator<< lets gtest print a mismatch.
struct Seen {
  std::string name;
  int64_t size;
  std::string link;
  bool operator==(const Seen& o) const { return name == o.name && size == o.size && link == o.link; }
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << s.name << ", " << s.size << ", " << s.link << "}";
}

// Every entry of `bytes` read from a stream, each entry's data copied out.
std::vector<Seen> ReadStream(const std::string& bytes, std::vector<std::string>* data = nullptr) {
  MemorySource source(bytes);
  TTarArchive tar(source);
  std::vector<Seen> out;
  TTarDirRec e;
  ScratchDir dir;
  while (tar.ReadNextHeader(e)) {
    out.push_back({e.EntryName, e.DataSize, e.LinkTarget});
    // Data is saved only when asked for and when the entry type carries data. Otherwise the reader
    // must skip the data itself. Each entry's data overwrites the same scratch file.
    if (!data || !EntryTypeCarriesData(e.EntryType)) continue;
    tar.SaveEntryToFile(dir / "data");
    data->push_back(test::ReadWholeFile(dir / "data"));
  }
  return out;
}

// Longer than the 100-byte name field, so headers that hold only its first 100 bytes must be
// overridden by an extended name.
const std::string kLong = "node_modules/@babel/plugin-transform-async-generator-functions/lib/"
                          "helpers/very/deep/folder/of/the/tree/index.js";  // 126 bytes

TEST(TarArchiveTest, ReadsExtendedNamesSizesAndThePrefix) {
  ASSERT_GT(kLong.size(), 100u);
  const std::string utf8 = "caf\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac.txt";
  // A GNU "ustar  " header keeps other fields from 345 on: no prefix there.
  std::string gnuTagged = TarHeader(TarEntrySpec("gnu.txt", "").Prefix("atime"));
  // Bytes 257 to 264 get the GNU magic, so "atime" at offset 345 must not be joined to the name as
  // a prefix.
  gnuTagged.replace(257, 8, std::string("ustar  \0", 8));
  struct Row {
    const char* what;
    std::string archive;
    std::vector<Seen> entries;
  };
  // Pax values apply only to the next entry: "next.txt" keeps its own name. Global 'g' headers are
  // ignored, and an empty pax path leaves the header's name in place. The GNU 'K' and 'L' records
  // gather up and both apply to the one entry after them.
  const Row rows[] = {
      {"pax path, with keys passed over",
       PaxEntry(PaxRecord("mtime", "1700000000.5") + PaxRecord("path", kLong) +
                PaxRecord("SCHILY.xattr.user.x", std::string("a\0=b\n", 5)) +
                PaxRecord("uname", "me")) +
           TarEntry(TarEntrySpec(kLong.substr(0, 100), "data")) +
           TarEntry(TarEntrySpec("next.txt", "n")),
       {{kLong, 4, ""}, {"next.txt", 1, ""}}},
      {"pax path in UTF-8 over an ASCII fallback",
       PaxEntry(PaxRecord("path", utf8)) + TarEntry(TarEntrySpec("caf_/__.txt", "u")),
       {{utf8, 1, ""}}},
      {"pax size over the header's",
       PaxEntry(PaxRecord("size", "5")) + TarEntry(TarEntrySpec("big", "hello").Size("00000000000")) +
           TarEntry(TarEntrySpec("after", "a")),
       {{"big", 5, ""}, {"after", 1, ""}}},
      {"pax linkpath", PaxEntry(PaxRecord("linkpath", kLong)) +
                           TarEntry(TarEntrySpec("l", "", '1').Link("cut")),
       {{"l", 0, kLong}}},
      {"pax global header passed over",
       PaxEntry(PaxRecord("comment", "made here") + PaxRecord("path", "ignored"), 'g') +
           TarEntry(TarEntrySpec("a", "1")),
       {{"a", 1, ""}}},
      {"empty pax path keeps the header's",
       PaxEntry(PaxRecord("path", "")) + TarEntry(TarEntrySpec("kept", "")), {{"kept", 0, ""}}},
      {"GNU long name and long link",
       GnuLongEntry(kLong) + TarEntry(TarEntrySpec(kLong.substr(0, 100), "x")) +
           GnuLongEntry(kLong + "2", 'K') + GnuLongEntry("link") +
           TarEntry(TarEntrySpec("lin", "", '1').Link(kLong.substr(0, 100))),
       {{kLong, 1, ""}, {"link", 0, kLong + "2"}}},
      {"ustar prefix", TarEntry(TarEntrySpec("file.txt", "p").Prefix("deep/folder")),
       {{"deep/folder/file.txt", 1, ""}}},
      {"GNU tag", gnuTagged, {{"gnu.txt", 0, ""}}},
      {"base-256 size", TarEntry(TarEntrySpec("b", "abc").Size(Base256Size(3))) +
                            TarEntry(TarEntrySpec("c", "")),
       {{"b", 3, ""}, {"c", 0, ""}}},
  };
  for (const Row& r : rows) {
    std::vector<std::string> data;
    // Each archive is read twice, once saving the data and once skipping it, and both walks must
    // yield the same entries.
    EXPECT_EQ(ReadStream(r.archive + TarEnd(), &data), r.entries) << r.what;
    EXPECT_EQ(ReadStream(r.archive + TarEnd()), r.entries) << r.what << ", data skipped";
  }
}

TEST(TarArchiveTest, PrefixedHeaderOfUstarWritersHasAGoodChecksum) {
  const std::vector<TTarDirRec> entries =
      ReadAllBytes(TarEntry(TarEntrySpec("f", "1").Prefix("p")) + TarEnd());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].HeaderSumOk);
  EXPECT_EQ(entries[0].HeaderOffset, 0);
}

// The header claims a 1-byte size, but the pax size of 700 must decide how much data is taken and
// skipped. "bee" coming out whole after the long-name entry shows the reader stayed in step.
TEST(TarArchiveTest, ExtendedHeadersDeliverTheRightData) {
  std::vector<std::string> data;
  ReadStream(PaxEntry(PaxRecord("size", "700")) +
                 TarEntry(TarEntrySpec("a", std::string(700, 'a')).Size("00000000001")) +
                 GnuLongEntry(kLong) + TarEntry(TarEntrySpec("b", "bee")) + TarEnd(),
             &data);
  EXPECT_EQ(data, (std::vector<std::string>{std::string(700, 'a'), "bee"}));
}

// Every row must raise DamagedData. "99 path=a\n" is really 10 bytes, "5 path=a\n" claims less
// than its own text, and "9 path=ab" has nine bytes but no closing newline. An octal size of
// 077777777777 is far past the cap on extended data. Cutting at 514 keeps the header and only 2
// bytes of data.
TEST(TarArchiveTest, RaisesDamagedDataForBrokenExtendedHeadersAndSparseEntries) {
  const std::string entry = TarEntry(TarEntrySpec("a", "1"));
  struct Row {
    const char* what;
    std::string archive;
  };
  const Row rows[] = {
      {"length too long", PaxEntry("99 path=a\n") + entry},
      {"length too short", PaxEntry("5 path=a\n") + entry},
      {"length not a number", PaxEntry("1x path=a\n") + entry},
      {"no length", PaxEntry("path=a\n") + entry},
      {"no newline", PaxEntry("9 path=ab") + entry},
      {"no key", PaxEntry("6 =ab\n") + entry},
      {"no equals sign", PaxEntry("7 pathx\n") + entry},
      {"size not a number", PaxEntry(PaxRecord("size", "12a")) + entry},
      {"size negative", PaxEntry(PaxRecord("size", "-1")) + entry},
      {"path not UTF-8", PaxEntry(PaxRecord("path", "caf\xe9")) + entry},
      {"extended header too long",
       TarEntry(TarEntrySpec("x", "", 'x').Size("77777777777"))},
      {"extended header cut", TarEntry(TarEntrySpec("x", PaxRecord("path", "a"), 'x')).substr(0, 514)},
      {"ends after a pax header", PaxEntry(PaxRecord("path", "a"))},
      {"ends after a long name", GnuLongEntry(kLong)},
      {"GNU sparse entry", TarEntry(TarEntrySpec("sparse.img", std::string(512, 's'), 'S'))},
      {"pax sparse entry", PaxEntry(PaxRecord("GNU.sparse.major", "1") +
                                    PaxRecord("GNU.sparse.name", "sparse.img")) + entry},
  };
  for (const Row& r : rows) {
    try {
      ReadStream(r.archive + TarEnd());
      ADD_FAILURE() << r.what << ": read without a report";
    } catch (const DamagedData& e) {
      // Only the sparse rows are checked for their wording, which must name "sparse".
      if (std::string(r.what).find("sparse") != std::string::npos) {
        EXPECT_NE(std::string(e.what()).find("sparse"), std::string::npos) << e.what();
      }
    }
  }
}

// Extended data is taken up to 1 MiB for one entry, whatever the machine
// could allocate: a record at the cap is read, one byte more is damage, on
// both trees for the cap's own reason.
TEST(TarArchiveTest, ExtendedDataIsTakenUpToOneMebibyte) {
  // The 17 bytes around the value are the 7-digit length, a blank, "comment=" and the newline.
  // That holds for both 1048576 and 1048577, since each has seven digits.
  const auto record = [](size_t length) {  // "LEN comment=...\n" of `length` bytes
    std::string r = PaxRecord("comment", std::string(length - 17, 'c'));
    EXPECT_EQ(r.size(), length);
    return r;
  };
  const std::string entry = TarEntry(TarEntrySpec("a", "1")) + TarEnd();
  EXPECT_EQ(ReadStream(PaxEntry(record(1048576)) + entry), (std::vector<Seen>{{"a", 1, ""}}));
  // The same oversized data, sent as a pax header ('x') and as a GNU long name ('L'), must fail
  // with the same message.
  for (char type : {'x', 'L'}) {
    try {
      ReadStream(PaxEntry(record(1048577), type) + entry);
      ADD_FAILURE() << type << ": read without a report";
    } catch (const DamagedData& e) {
      EXPECT_NE(std::string(e.what()).find("an extended header is 1048577 bytes long"), std::string::npos)
          << e.what();
    }
  }
}

// 513 data bytes fill two 512-byte blocks, so the second header starts at 512 + 1024.
TEST(TarArchiveTest, SkipsDataAndFillerBetweenHeaders) {
  const std::string archive = TarEntry(TarEntrySpec("a.bin", std::string(513, 'a'))) +
                              TarEntry(TarEntrySpec("b.bin", "b")) + TarEnd();
  const std::vector<TTarDirRec> entries = ReadAllBytes(archive);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].HeaderOffset, 512 + 1024);
}

// A zero block ends the walk even when entries follow it, and so do 511 trailing bytes, which are
// less than a block. A size running past the end stops the walk after that entry.
TEST(TarArchiveTest, StopsAtTheFirstZeroBlockOrWhenLessThanABlockRemains) {
  EXPECT_EQ(ReadAllBytes(TarEntry(TarEntrySpec("a", "1")) + TarEnd() + TarEntry(TarEntrySpec("hidden", ""))).size(), 1u);
  EXPECT_EQ(ReadAllBytes(TarEntry(TarEntrySpec("a", "1")) + TarEntry(TarEntrySpec("b", "2")) + std::string(511, 'x')).size(),
            2u);
  // A size running past the end cannot be skipped: the walk ends there.
  EXPECT_EQ(ReadAllBytes(TarEntry(TarEntrySpec("a", "1").Size("77777777777")) + TarEntry(TarEntrySpec("b", ""))).size(), 1u);
}

// A bad checksum is reported through HeaderSumOk, and the entry is still yielded.
TEST(TarArchiveTest, MismatchedChecksumStillYieldsTheEntry) {
  const std::vector<TTarDirRec> entries =
      ReadAllBytes(TarEntry(TarEntrySpec("bad", "x").BrokenChecksum()) + TarEnd());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_FALSE(entries[0].HeaderSumOk);
}

// The archive keeps the header and only 1000 of the 2000 data bytes. Saving must throw DamagedData
// and leave no partial file behind.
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

// Constructing the archive on a missing file throws Error.
TEST(TarArchiveTest, RaisesWhenTheArchiveCannotBeOpened) {
  ScratchDir dir;
  EXPECT_THROW(TTarArchive(dir / "missing.tar", true), Error);
}

// The first entry takes one header block and one data block, so offset 1024 is b's header. A seek
// past the end changes nothing, and Rewind returns to a.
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
