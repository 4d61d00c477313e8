// The integrity record: its text, its checksums, and a payload held to it
// (names and lengths before the copy, checksums while copying).
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "core/pack_record.h"
#include "core/pack_record_check.h"
#include "tests/support/installer_image.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::Pack;
using test::PeImage;

// Computes the reference CRC with zlib itself, starting from the seed 0, so the expected values
// below do not depend on SumOf or PackSum.
uint32_t ZlibCrc(const std::string& s) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data()),
                                     static_cast<uInt>(s.size())));
}

// The byte at i is the low 8 bits of i * 131 + 7 (7 at 0, 138 at 1). Because 131 is odd, the
// pattern repeats only every 256 bytes, so the head and tail windows of a 300-byte sample hold
// different bytes and a window in the wrong place gives a different CRC.
std::string Bytes(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 131 + 7);
  return s;
}

TEST(PackRecordSum, IsCrc32OfEveryByteOrOfTheTwoEnds) {
  // The CRC-32 check value of "123456789" (ISO 3309, as in gzip and zlib).
  EXPECT_EQ(SumOf(PackCheckKind::Crc32, "123456789"), 0xCBF43926u);
  // An empty input sums to 0, the same value zlib's crc32 gives for no data with seed 0.
  EXPECT_EQ(SumOf(PackCheckKind::Crc32, ""), 0u);
  struct Case {
    size_t length;
    std::string covered;  // the bytes "crc32-ends" sums
  };
  const std::string b = Bytes(300);
  // Each row lists the exact bytes "crc32-ends" covers. Up to 128 bytes, that is every byte. Past
  // 128, it is the first 64 and the last 64 bytes. At 129, bytes 0..63 and 65..128 are covered and
  // byte 64 is skipped. At 300, bytes 0..63 and 236..299 are covered.
  const Case cases[] = {
      {0, ""},
      {1, b.substr(0, 1)},
      {64, b.substr(0, 64)},
      {100, b.substr(0, 100)},          // head 64, then the last 36 (no overlap)
      {128, b.substr(0, 128)},
      {129, b.substr(0, 64) + b.substr(65, 64)},
      {300, b.substr(0, 64) + b.substr(236, 64)},
  };
  for (const Case& c : cases) {
    const std::string data = b.substr(0, c.length);
    EXPECT_EQ(SumOf(PackCheckKind::Crc32Ends, data), ZlibCrc(c.covered)) << c.length;
    // Fed in blocks of any size, the same sums.
    for (size_t block : {1u, 7u, 63u, 64u, 65u, 4096u}) {
      for (PackCheckKind kind : {PackCheckKind::Crc32, PackCheckKind::Crc32Ends}) {
        // PackSum is told the whole length up front, which is how "crc32-ends" knows where the
        // tail window starts. Add takes each block's absolute offset. Block sizes 63, 64 and 65
        // make blocks straddle the head's end and the tail's start, and those blocks must be split
        // correctly.
        PackSum sum(kind, static_cast<int64_t>(data.size()));
        for (size_t at = 0; at < data.size(); at += block)
          sum.Add(static_cast<int64_t>(at), data.data() + at, std::min(block, data.size() - at));
        EXPECT_EQ(sum.Value(), SumOf(kind, data)) << c.length << " in blocks of " << block;
      }
    }
  }
}

TEST(PackRecordText, OnlyGzipPacksMayBeSummedAtTheirEnds) {
  const struct {
    const char* name;
    bool gzip;
  } cases[] = {{"setup.stz", true}, {"DATA.SGZ", true},   {"a.Stz", true},      {"files.str", false},
               {"KX6", false},      {"KX6.itz", false},   {"x.stz.txt", false}, {"stz", false},
               {"a.szt", false},    {"a.sxs", false},     {"dir.stz\\x", false}};
  for (const auto& c : cases) {
    // Only names ending in ".stz" count, in any letter case. "x.stz.txt", a bare "stz" and
    // "dir.stz\x" do not.
    EXPECT_EQ(IsGzipPackName(c.name), c.gzip) << c.name;
    // The same in the record's text: "crc32-ends" is refused for any other pack.
    const std::string length = std::string(c.name).find(".s") != std::string::npos ? "9 30" : "9 9";
    PackRecord read;
    const std::string text = "kx-pack-record 2\ncrc32-ends cbf43926 " + length + " " + c.name +
                             "\nend kx-pack-record\n";
    EXPECT_EQ(ParsePackRecord(text, read), c.gzip) << text;
  }
}

TEST(PackRecordText, IsTheDocumentedLayoutInBothVersions) {
  // The second row holds version 2's largest values: a packed length of 2147483647 and an expanded
  // length of INT64_MAX. The third row shows that a name runs to the end of its line, blanks
  // included.
  const std::vector<RecordedPack> packs{
      {PackCheckKind::Crc32, 0xCBF43926u, 9, 9, "KX6.itz"},
      {PackCheckKind::Crc32Ends, 0x0000ABCDu, 2147483647, INT64_MAX, "setup.stz"},
      {PackCheckKind::Crc32, 0, 0, 0, "name with blanks"},
      {PackCheckKind::Crc32, 0x12345678u, 7, 4000000000, "notes.szs"},
  };
  const std::string text =
      "kx-pack-record 2\n"
      "crc32 cbf43926 9 9 KX6.itz\n"
      "crc32-ends 0000abcd 2147483647 9223372036854775807 setup.stz\n"
      "crc32 00000000 0 0 name with blanks\n"
      "crc32 12345678 7 4000000000 notes.szs\n"
      "end kx-pack-record\n";
  // The record is formatted and then parsed back, so the writer and the reader must agree on every
  // field.
  EXPECT_EQ(FormatPackRecord(PackRecord{2, packs}), text);
  PackRecord read;
  ASSERT_TRUE(ParsePackRecord(text, read));
  EXPECT_EQ(read.version, 2);
  ASSERT_EQ(read.packs.size(), 4u);
  EXPECT_EQ(read.packs[1].kind, PackCheckKind::Crc32Ends);
  EXPECT_EQ(read.packs[1].checksum, 0x0000ABCDu);
  EXPECT_EQ(read.packs[1].length, 2147483647);
  EXPECT_EQ(read.packs[1].expanded, INT64_MAX);
  EXPECT_EQ(read.packs[2].name, "name with blanks");
  EXPECT_EQ(read.packs[3].expanded, 4000000000);
  // A record with only its header and trailer is valid. `read` held four packs a moment ago and is
  // now empty, so parsing replaces the list rather than appending to it.
  ASSERT_TRUE(ParsePackRecord("kx-pack-record 2\nend kx-pack-record\n", read));
  EXPECT_TRUE(read.packs.empty());

  // Version 1, as earlier builders wrote it: no expanded lengths.
  const std::string first =
      "kx-pack-record 1\n"
      "crc32 cbf43926 9 KX6.itz\n"
      "crc32-ends 0000abcd 2147483647 setup.stz\n"
      "end kx-pack-record\n";
  ASSERT_TRUE(ParsePackRecord(first, read));
  EXPECT_EQ(read.version, 1);
  ASSERT_EQ(read.packs.size(), 2u);
  EXPECT_EQ(read.packs[1].length, 2147483647);
  // A version 1 line has no expanded field, so it reads as kUnknownLength.
  EXPECT_EQ(read.packs[1].expanded, kUnknownLength);
  // Formatting keeps the version it was given, so a version 1 record is written back without
  // expanded lengths.
  EXPECT_EQ(FormatPackRecord(read), first);
}

// Version 3 adds what each pack delivers: for a tar, its files' bytes with
// every hard-link copy counted; for any other pack, what its expansion gives.
TEST(PackRecordText, Version3StatesWhatEachPackDelivers) {
  // A version 3 line has these fields in order: kind, sum, length, expanded, delivered, name. The
  // ".str" and ".szt" lines state a delivered count different from their expansion, while the
  // ".sxs" line delivers exactly its expansion.
  const std::string text =
      "kx-pack-record 3\n"
      "crc32 cbf43926 411 4221440 213909504 data.szt\n"
      "crc32 00000001 9 9 9 KX6.itz\n"
      "crc32 00000002 30 30 4000 files.str\n"
      "crc32 00000003 30 100 100 notes.sxs\n"
      "end kx-pack-record\n";
  PackRecord read;
  ASSERT_TRUE(ParsePackRecord(text, read));
  EXPECT_EQ(read.version, 3);
  ASSERT_EQ(read.packs.size(), 4u);
  EXPECT_EQ(read.packs[0].expanded, 4221440);
  EXPECT_EQ(read.packs[0].delivered, 213909504);
  EXPECT_EQ(read.packs[2].delivered, 4000);
  EXPECT_EQ(read.packs[3].delivered, 100);
  EXPECT_EQ(FormatPackRecord(read), text);
  // Earlier versions know nothing of it.
  ASSERT_TRUE(ParsePackRecord("kx-pack-record 2\ncrc32 cbf43926 9 9 a.str\nend kx-pack-record\n", read));
  // A version 2 record leaves `delivered` unknown.
  EXPECT_EQ(read.packs[0].delivered, kUnknownLength);
  const std::string head = "kx-pack-record 3\n", tail = "end kx-pack-record\n";
  for (const char* line : {
           "crc32 cbf43926 9 9 10 a.txt\n",      // a pack that stays delivers itself
           "crc32 cbf43926 9 30 31 a.szs\n",     // one file delivers its expansion
           "crc32 cbf43926 9 9 a.str\n",         // a version 2 line
           "crc32 cbf43926 9 9 09 a.str\n",      // leading zero
           "crc32 cbf43926 9 9 -1 a.str\n",
           "crc32 cbf43926 9 9 9223372036854775808 a.str\n",
       }) {
    // Each refused line breaks one rule. A plain pack must deliver its own length, and a ".szs"
    // pack its expansion. A fifth field must be present, and must have no leading zero, no sign
    // and no value past INT64_MAX.
    EXPECT_FALSE(ParsePackRecord(head + line + tail, read)) << line;
  }
  // A ".str" pack may state any delivered count, from 0 up to INT64_MAX as the ".Sxt" line shows,
  // and letter case in the name does not matter.
  EXPECT_TRUE(ParsePackRecord(head + "crc32 cbf43926 9 9 0 A.STR\n" + tail, read));
  EXPECT_TRUE(ParsePackRecord(head + "crc32 cbf43926 9 30 9223372036854775807 a.Sxt\n" + tail, read));
}

TEST(PackRecordText, AnythingButTheExactLayoutIsRefused) {
  const std::string tail = "end kx-pack-record\n";
  const std::string head1 = "kx-pack-record 1\n", line1 = "crc32 cbf43926 9 a.txt\n";
  const std::string head2 = "kx-pack-record 2\n", line2 = "crc32 cbf43926 9 9 a.txt\n";
  // Each case differs from a valid record in a single respect, as its note says.
  const std::string cases[] = {
      "",
      head1,
      head1 + line1,                                        // no trailer
      "kx-pack-record 4\n" + line2 + tail,                  // an unknown version
      "kx-pack-record 02\n" + line2 + tail,
      head2 + line1 + tail,                                 // a version 1 line
      head1 + line1 + tail + "x",                           // bytes after the trailer
      head2 + line2 + tail + tail,
      head1 + "crc32 CBF43926 9 a.txt\n" + tail,            // upper-case digits
      head1 + "crc32 cbf4392 9 a.txt\n" + tail,             // seven digits
      head1 + "crc32 cbf43926 09 a.txt\n" + tail,           // leading zero
      head1 + "crc32 cbf43926 -9 a.txt\n" + tail,
      head1 + "crc32 cbf43926 2147483648 a.txt\n" + tail,   // beyond version 1's lengths
      head2 + "crc32 cbf43926 9223372036854775808 9223372036854775808 a.txt\n" + tail,
      head2 + "crc32 cbf43926 10000000000000000000 10000000000000000000 a.txt\n" + tail,
      head2 + "crc32 cbf43926 9 09 a.szs\n" + tail,         // leading zero
      head2 + "crc32 cbf43926 9 +9 a.szs\n" + tail,
      head2 + "crc32 cbf43926 9 10 a.txt\n" + tail,         // expanded, but not a codec pack
      head2 + "crc32 cbf43926 9 10 a.str\n" + tail,
      head2 + "crc32-ends cbf43926 9 9 a.txt\n" + tail,     // ends of a pack that is not gzip
      head2 + "crc32-ends cbf43926 9 30 a.szt\n" + tail,
      head1 + "crc32-ends cbf43926 9 a.txt\n" + tail,
      head1 + "crc32 cbf43926 9 \n" + tail,                 // no name
      head2 + "crc32 cbf43926 9 9 \n" + tail,
      head1 + "crc32  cbf43926 9 a.txt\n" + tail,           // two blanks
      head2 + "crc32 cbf43926 9  9 a.txt\n" + tail,
      head1 + "crc32 cbf43926 9 a.txt\r\n" + tail,          // CR LF
      head1 + "adler32 cbf43926 9 a.txt\n" + tail,
      head1 + "crc32 cbf43926 9\n" + tail,
      "kx-pack-record 1\r\n" + line1 + tail,
      head2 + line2 + "end kx-pack-record",
  };
  // Every case must be refused, whatever `read` held before.
  for (const std::string& text : cases) {
    PackRecord read;
    EXPECT_FALSE(ParsePackRecord(text, read)) << text;
  }
  // The largest lengths each version takes.
  PackRecord read;
  // Version 1 takes lengths up to 2147483647. The case above with 2147483648 is refused.
  EXPECT_TRUE(ParsePackRecord(head1 + "crc32 cbf43926 2147483647 a.txt\n" + tail, read));
  EXPECT_TRUE(ParsePackRecord(
      head2 + "crc32 cbf43926 9223372036854775807 9223372036854775807 a.txt\n" + tail, read));
  // An expanded length of 0 is taken for a codec pack, even when its packed length is 9.
  EXPECT_TRUE(ParsePackRecord(head2 + "crc32 cbf43926 9 0 a.SZS\n" + tail, read));
}

// --- a payload held to its record -------------------------------------------

using Item = test::NamedData;
using test::Packs;
using test::RecordText;

// KX6.itz is summed over all 5000 bytes. setup.stz is a gzip pack of 300 bytes, so only its first
// 64 and last 64 bytes are summed. "KX6" has no extension at all.
const std::vector<Item> kItems{{"KX6.itz", Bytes(5000)}, {"setup.stz", Bytes(300)}, {"KX6", "last"}};

class RecordCheckTest : public ::testing::Test {
 protected:
  // Begin's answer and, when present, the packs whose sums did not match.
  RecordState Check(const std::string& installer, std::vector<std::string>* mismatched = nullptr) {
    // The flow runs the locator, builds the table, calls Begin, then hands each pack's bytes to
    // Observe and asks Matches, in the order a real copy would.
    test::WriteWholeFile(dir_ / "kx.exe", installer);
    File file = File::OpenRead(dir_ / "kx.exe");
    const int32_t end = LocatePayloadEnd(file);
    // The table build is given the file from its start, after the locator's reads.
    file.Seek(0, SeekOrigin::Begin);
    PackScan scan;
    // Some damage the table's own checks find already.
    if (BuildPackTable(file, end, scan) <= 0) return RecordState::Damaged;
    TPackRecordCheck check;
    // Begin is handed the table itself. After Present, the record's own pack is gone from it, as
    // names_ in the intact test shows.
    const RecordState state = check.Begin(file, scan.table);
    if (state != RecordState::Present || !mismatched) return state;
    // The record must list exactly the packs left in the table, one sum per pack.
    EXPECT_EQ(scan.table.size(), check.packCount());
    mismatched->clear();
    for (size_t i = 0; i < scan.table.size(); ++i) {
      const TExtraPack& p = scan.table[i];
      const std::string data = installer.substr(p.DataStart, PackLength(p));
      // Blocks as the copy hands them over.
      const CopyObserver observe = check.Observe(i);
      // Offsets are relative to the pack's data. A 5000-byte pack arrives as 4096 bytes at 0, then
      // 904 bytes at 4096.
      for (size_t at = 0; at < data.size(); at += 4096)
        observe(static_cast<int64_t>(at), data.data() + at,
                static_cast<int32_t>(std::min<size_t>(4096, data.size() - at)));
      if (!check.Matches(i, p.Name)) mismatched->push_back(p.Name);
    }
    // names_ is refreshed only on this path, when the state is Present and mismatches are wanted.
    names_.clear();
    for (const TExtraPack& p : scan.table) names_.push_back(p.Name);
    return state;
  }

  test::ScratchDir dir_;
  std::vector<std::string> names_;
};

TEST_F(RecordCheckTest, AnIntactRecordLeavesTheTableWithTheEngineersPacksOnly) {
  // Seeded with an entry so the test fails unless Check cleared the list.
  std::vector<std::string> mismatched{"not checked"};
  const std::string installer = PeImage() + test::RecordPack(kItems) + Packs(kItems);
  EXPECT_EQ(Check(installer, &mismatched), RecordState::Present);
  EXPECT_TRUE(mismatched.empty());
  EXPECT_EQ(names_, (std::vector<std::string>{"KX6.itz", "setup.stz", "KX6"}));
}

TEST_F(RecordCheckTest, APayloadWithoutRecordIsReadAsAlways) {
  // The record is only recognised as the first pack. Its text under another name, after the other
  // packs, leaves the payload read as having no record.
  EXPECT_EQ(Check(PeImage() + Packs(kItems)), RecordState::Absent);
  // A record's text as an ordinary pack of another name, not first.
  EXPECT_EQ(Check(PeImage() + Packs(kItems) + Pack("notes.txt\n", RecordText(kItems))),
            RecordState::Absent);
}

TEST_F(RecordCheckTest, PacksThatDifferFromTheRecordMakeThePayloadDamaged) {
  const std::string record = test::RecordPack(kItems);
  // Each variant changes one name, one length or the set of packs. "swapped" keeps the packs but
  // changes their order. "record alone" lists three packs that never follow. All of them are
  // caught by Begin, before any bytes are summed.
  std::vector<Item> renamed = kItems, resized = kItems, extra = kItems, missing = kItems;
  renamed[1].first = "setup.stx";
  resized[0].second += "x";
  extra.push_back({"more.txt", "more"});
  missing.pop_back();
  const struct {
    const char* title;
    std::string installer;
  } cases[] = {
      {"renamed", PeImage() + record + Packs(renamed)},
      {"resized", PeImage() + record + Packs(resized)},
      {"extra pack", PeImage() + record + Packs(extra)},
      {"missing pack", PeImage() + record + Packs(missing)},
      {"swapped", PeImage() + record + Packs({kItems[1], kItems[0], kItems[2]})},
      {"record alone", PeImage() + record},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(c.installer), RecordState::Damaged) << c.title;
}

// Where pack `name`'s data starts: after its start marker, separator and name line.
size_t DataAt(const std::string& installer, const std::string& name) {
  // The trailing LF keeps "KX6" from matching the head of "KX6.itz".
  const std::string head = test::StartMarker() + "@" + name + "\n";
  return installer.find(head) + head.size();
}

TEST_F(RecordCheckTest, AChangedByteInAnyPackFailsItsChecksum) {
  const std::string good = PeImage() + test::RecordPack(kItems) + Packs(kItems);
  const size_t itz = DataAt(good, "KX6.itz"), stz = DataAt(good, "setup.stz"), last = DataAt(good, "KX6");
  // Every byte of the plain packs counts; of the gzip pack, its two ends.
  const struct {
    size_t at;
    const char* pack;
  } cases[] = {{itz, "KX6.itz"},         {itz + 2500, "KX6.itz"},   {itz + 4999, "KX6.itz"},
               {stz, "setup.stz"},       {stz + 63, "setup.stz"},   {stz + 236, "setup.stz"},
               {stz + 299, "setup.stz"}, {last + 3, "KX6"}};
  for (const auto& c : cases) {
    std::string changed = good;
    changed[c.at] ^= 0x01;
    std::vector<std::string> mismatched;
    EXPECT_EQ(Check(changed, &mismatched), RecordState::Present) << c.at;
    // Only the changed pack may be reported. The other packs' sums must still match.
    EXPECT_EQ(mismatched, std::vector<std::string>{c.pack}) << c.at;
  }
}

// Each near miss of the record's frame, header line or size is reported as Damaged rather than
// Absent, so a record spoiled in transit is not taken for a payload that never had one.
TEST_F(RecordCheckTest, ADamagedRecordFrameIsStillFound) {
  const std::string record = RecordText(kItems);
  std::string badStart = test::StartMarker();
  badStart[8] ^= 0x01;
  std::string badEnd = test::EndMarker();
  badEnd[6] ^= 0x01;
  const struct {
    const char* title;
    std::string installer;
  } cases[] = {
      {"start marker", PeImage() + badStart + "@kx-pack-record\n" + record + test::EndMarker() +
                           Packs(kItems)},
      {"name", PeImage() + Pack("kx-pack-recorc\n", record) + Packs(kItems)},
      {"LF of the name line", PeImage() + Pack("kx-pack-record\x0b", record) + Packs(kItems)},
      {"end marker", PeImage() + test::StartMarker() + "@kx-pack-record\n" + record + badEnd +
                         Packs(kItems)},
      {"record line", PeImage() + Pack("kx-pack-record\n", "kx-pack-recorc 1" + record.substr(16)) +
                          Packs(kItems)},
      {"too long", PeImage() + Pack("kx-pack-record\n", record + std::string(70000, 'x')) +
                       Packs(kItems)},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(c.installer), RecordState::Damaged) << c.title;
}

}  // namespace
}  // namespace kx
