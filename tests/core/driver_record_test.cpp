// The run held to a version 2 integrity record: every expansion within its
// recorded length, compressed packs whole, the room checked before the first
// pack is copied; and what a failed run leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/install_driver.h"
#include "i18n/lang_msg.h"
#include "platform/file_io.h"
#include "tests/core/fake_host.h"
#include "tests/support/installer_image.h"
#include "tests/support/tar_image.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::Pack;
using test::PeImage;
using test::ReadWholeFile;
using test::RecordedData;
using test::RecordedPayload2;
using test::RecordText2;
using test::TarEnd;
using test::TarEntry;
using test::TarEntrySpec;

class DriverRecordTest : public test::DriverRun {
 protected:
  // A fresh work directory beside the last one, and a fresh host, for the
  // next run of a table.
  void Again() {
    host_ = test::FakeHost();
    const size_t cut = work_.rfind('\\');
    work_ = work_.substr(0, cut + 1) + "KX" + std::to_string(++runs_) + ".tmp";
    ASSERT_TRUE(CreateDirectories(work_));
  }
  void ExpectDamagedAndNothingLeft(const std::string& what) {
    EXPECT_EQ(host_.stops, std::vector<std::string>{DamagedReport()}) << what;
    EXPECT_TRUE(host_.started.empty()) << what;
    EXPECT_FALSE(DirectoryExists(work_)) << what << ": " << test::ListTree(work_);
    EXPECT_EQ(host_.terminations, 1) << what;
  }
  int runs_ = 0;
  void ExpectStarted(const std::string& what) {
    EXPECT_TRUE(host_.stops.empty()) << what << ": " << (host_.stops.empty() ? "" : host_.stops[0]);
    EXPECT_EQ(host_.started.size(), 1u) << what;
  }
};

const std::string kSetup = "MZ setup";

TEST_F(DriverRecordTest, EveryExpansionIsHeldToItsRecordedLength) {
  const std::string gz = ReadWholeFile(test::FixturePath("data.sgz"));   // "expanded"
  const std::string zst = ReadWholeFile(test::FixturePath("data.zst"));  // "expanded"
  const std::string xz = ReadWholeFile(test::FixturePath("data.xz"));
  const struct {
    const char* name;
    std::string data;
    int64_t expanded;
    bool runs;
  } rows[] = {
      {"data.sgz", gz, 8, true},  {"data.sgz", gz, 7, false}, {"data.sgz", gz, 9, false},
      {"data.szs", zst, 8, true}, {"data.szs", zst, 0, false}, {"data.sxs", xz, 8, true},
      {"data.sxs", xz, 100, false},
  };
  for (const auto& r : rows) {
    Again();
    Run(PeImage() + RecordedPayload2({{"setup.exe", kSetup}, {r.name, r.data, r.expanded}}));
    const std::string what = std::string(r.name) + " recorded as " + std::to_string(r.expanded);
    if (r.runs) {
      ExpectStarted(what);
      EXPECT_EQ(ReadWholeFile(work_ + "\\data"), "expanded") << what;
    } else {
      ExpectDamagedAndNothingLeft(what);
    }
  }
}

// What zlib's gz reader takes from a pack named gzip that is no gzip, or
// more than gzip, a record refuses: the gzip stream's own check covers
// none of it.
TEST_F(DriverRecordTest, UnderARecordAGzipPackIsWholeGzipAndNothingElse) {
  const std::string gz = ReadWholeFile(test::FixturePath("data.sgz"));
  std::string magicChanged = gz;
  magicChanged[0] ^= 0x01;
  const struct {
    const char* title;
    std::string data;
    std::string plainResult;  // what the run without a record leaves
  } rows[] = {
      {"not gzip at all", "expanded, but never compressed", "expanded, but never compressed"},
      {"bytes after the member", gz + "garbage", "expanded"},
      {"a second member with its magic changed", gz + magicChanged, "expanded"},
  };
  for (const auto& r : rows) {
    for (int version : {1, 2}) {
      Again();
      const std::string record =
          version == 1 ? test::RecordPack({{"setup.exe", kSetup}, {"data.sgz", r.data}})
                       : Pack("kx-pack-record\n",
                              test::RecordText2({{"setup.exe", kSetup}, {"data.sgz", r.data}}));
      Run(PeImage() + record + Pack("setup.exe\n", kSetup) + Pack("data.sgz\n", r.data));
      ExpectDamagedAndNothingLeft(std::string(r.title) + ", record version " + std::to_string(version));
    }
    // Without a record, as the gz reader always did.
    Again();
    Run(PeImage() + Pack("setup.exe\n", kSetup) + Pack("data.sgz\n", r.data));
    ExpectStarted(r.title);
    EXPECT_EQ(ReadWholeFile(work_ + "\\data"), r.plainResult) << r.title;
  }
}

// The middle of a gzip pack is left to the stream's own checks: found while
// it expands, after a tar pack made folders. Everything goes.
TEST_F(DriverRecordTest, ADamagedRunWithARecordLeavesNothingBehindFoldersIncluded) {
  std::string gz = ReadWholeFile(test::FixturePath("counting.txt.gz"));
  gz[gz.size() / 2] ^= 0x01;
  const int64_t counting = static_cast<int64_t>(ReadWholeFile(test::FixturePath("counting.txt")).size());
  const std::string tar = TarEntry(TarEntrySpec("docs/a.txt", "A")) +
                          TarEntry(TarEntrySpec("sub/deep/b.txt", "B")) + TarEnd();
  bool extracted = false;
  Run(PeImage() + RecordedPayload2({{"setup.exe", kSetup},
                                    {"bundle.str", tar},
                                    {"counting.sgz", gz, counting, /*ends=*/true}}),
      {}, false, [&](TInstallDriver&) { extracted = extracted || DirectoryExists(work_ + "\\sub\\deep"); });
  EXPECT_TRUE(extracted) << "the tar pack was not extracted before the damage was found";
  ExpectDamagedAndNothingLeft("damaged gzip middle");
}

TEST_F(DriverRecordTest, ADamagedStreamedPackNeverStartsSetupAndLeavesNothing) {
  // A cut stream after the one that holds the tar is found only when the
  // tar's files are written: they go again. Under a record the pack's
  // checksum finds a change before any file is written.
  const struct {
    const char* pack;
    const char* tar;    // the tar, compressed
    const char* other;  // another stream of the codec
  } kinds[] = {{"bundle.szt", "gnu_v7.tar.zst", "data.zst"}, {"bundle.sxt", "gnu_v7.tar.xz", "data.xz"}};
  for (const auto& k : kinds) {
    const std::string pack = std::string(k.pack) + "\n";
    const std::string whole = ReadWholeFile(test::FixturePath(k.tar));
    const std::string other = ReadWholeFile(test::FixturePath(k.other));
    std::string changed = whole;
    changed[changed.size() / 2] ^= 0x01;
    const int64_t tar = static_cast<int64_t>(ReadWholeFile(test::FixturePath("gnu_v7.tar")).size());
    const std::string good = RecordText2({{"setup.exe", kSetup}, {k.pack, whole, tar}});
    enum Written { kYes, kNo, kEither };
    const struct {
      const char* title;
      std::string payload;
      Written written;  // the tar's files before the damage was found
    } rows[] = {
        {"a cut stream after the tar, no record",
         Pack("setup.exe\n", kSetup) + Pack(pack, whole + other.substr(0, other.size() - 5)), kYes},
        {"changed, no record", Pack("setup.exe\n", kSetup) + Pack(pack, changed), kEither},
        {"cut, no record", Pack("setup.exe\n", kSetup) + Pack(pack, whole.substr(0, whole.size() - 5)),
         kEither},
        {"changed, record",
         Pack("kx-pack-record\n", good) + Pack("setup.exe\n", kSetup) + Pack(pack, changed), kNo},
    };
    for (const auto& r : rows) {
      const std::string what = std::string(k.pack) + ": " + r.title;
      Again();
      host_.tick = kMessageRoundMs;  // a round of messages at every report
      bool written = false;
      Run(PeImage() + r.payload, {}, false,
          [&](TInstallDriver&) { written = written || DirectoryExists(work_ + "\\sub\\deep"); });
      if (r.written != kEither) {
        EXPECT_EQ(written, r.written == kYes) << what;
      }
      ExpectDamagedAndNothingLeft(what);
    }
  }
}

TEST_F(DriverRecordTest, TheRoomIsCheckedBeforeTheFirstPackIsCopied) {
  const std::string tail = ". Liberare spazio su disco e ripetere l'operazione.";
  const struct {
    const char* title;
    std::string installer;
    int64_t free;
    const char* needed;    // as the report shows it; nullptr: there is room
    const char* shown;     // free, as the report shows it
  } rows[] = {
      // No record: the copies (10002 bytes), two files of 4096 and 1 MiB:
      // 1067346 bytes.
      {"plain: the copies", PeImage() + Pack("setup.exe\n", "MZ") + Pack("data.bin\n", std::string(10000, 'd')),
       1000000, "1,1 MB", "976,5 KB"},
      {"plain: room for the copies", PeImage() + Pack("setup.exe\n", "MZ") + Pack("data.bin\n", std::string(10000, 'd')),
       1067346, nullptr, nullptr},
      // A version 2 record: the 2-byte copy, then the 50000000-byte
      // expansion streamed into its file (the pack is never copied); two
      // files: 51056770 bytes.
      {"expansion", PeImage() + RecordedPayload2({{"setup.exe", "MZ"}, {"big.szs", "zzzz", 50000000}}),
       30000000, "48,7 MB", "28,6 MB"},
      // A streamed tar: only its files, 10000002 bytes with the copy, one
      // file and 1/32 of the tar: 11365174 bytes.
      {"tar inside", PeImage() + RecordedPayload2({{"setup.exe", "MZ"}, {"big.szt", "tttt", 10000000}}),
       10000000, "10,9 MB", "9,5 MB"},
  };
  for (const auto& r : rows) {
    Again();
    host_.volume = {"C:\\", r.free};
    Run(r.installer);
    ASSERT_EQ(host_.volumeAskedFor, std::vector<std::string>{work_ + " holding 0"}) << r.title;
    if (!r.needed) {
      ExpectStarted(r.title);
      continue;
    }
    EXPECT_EQ(host_.stops, std::vector<std::string>{
                               std::string("ERRORE | Spazio su disco insufficiente su C:\\: "
                                           "l'installazione richiede ") +
                               r.needed + ", sono disponibili " + r.shown + tail})
        << r.title;
    EXPECT_TRUE(host_.started.empty()) << r.title;
    EXPECT_FALSE(DirectoryExists(work_)) << r.title;
    EXPECT_EQ(host_.terminations, 1) << r.title;
  }
}

// A tar whose hard links each cost a header and deliver a whole file: 300 KB
// of data and ten links to it deliver 3.3 MB. On a disk of 2.5 MB the run
// ends with the space report, nothing left behind, before the first copy
// when the record states what the tar delivers, before the first copy that
// would not fit when no record does; on a large disk every copy arrives.
TEST_F(DriverRecordTest, HardLinkCopiesAreHeldToTheRecordOrToTheRoomLeft) {
  const std::string big(300000, '\0');
  std::string tar = TarEntry(TarEntrySpec("big.bin", big));
  for (int i = 0; i < 10; ++i)
    tar += TarEntry(TarEntrySpec("copies/c" + std::to_string(i) + ".bin", "", '1').Link("big.bin"));
  tar += TarEnd();
  const int64_t delivers = 11 * 300000;
  const std::vector<RecordedData> packs{{"setup.exe", kSetup}, {"bundle.str", tar, -1, false, delivers}};
  const std::string plain = PeImage() + Pack("setup.exe\n", kSetup) + Pack("bundle.str\n", tar);
  const std::string small = "ERRORE | Spazio su disco insufficiente su C:\\: l'installazione richiede ";
  const struct {
    const char* title;
    std::string installer;
    int64_t disk;
    size_t asks;         // how often the room was asked for
    const char* needed;  // in the space report; nullptr: every copy arrives
  } rows[] = {
      // 8 + 306,688 copied, then 3,300,000 written (3,606,696), with two
      // files' slack, 1/32 of the files and 1 MiB: 4,766,589 bytes.
      {"record", PeImage() + test::RecordedPayload3(packs), 2500000, 1, "4,6 MB"},
      // The copies fit; six link copies too, and the seventh finds 93,304
      // bytes free of the 304,096 it needs.
      {"no record", plain, 2500000, 8, "297,0 KB, sono disponibili 91,1 KB"},
      {"a version 2 record", PeImage() + test::RecordedPayload2(packs), 2500000, 8,
       "297,0 KB, sono disponibili 91,1 KB"},
      {"record, large disk", PeImage() + test::RecordedPayload3(packs), int64_t{1} << 40, 1, nullptr},
      {"no record, large disk", plain, int64_t{1} << 40, 11, nullptr},
  };
  for (const auto& r : rows) {
    Again();
    host_.diskBytes = r.disk;
    Run(r.installer);
    EXPECT_EQ(host_.volumeAskedFor.size(), r.asks) << r.title;
    if (!r.needed) {
      ExpectStarted(r.title);
      for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ReadWholeFile(work_ + "\\copies\\c" + std::to_string(i) + ".bin"), big) << r.title;
      continue;
    }
    ASSERT_EQ(host_.stops.size(), 1u) << r.title;
    EXPECT_EQ(host_.stops[0].substr(0, small.size() + strlen(r.needed)), small + r.needed) << r.title;
    EXPECT_EQ(outcome_, TOutcome::DiskSpaceShort) << r.title;
    EXPECT_TRUE(host_.started.empty()) << r.title;
    EXPECT_FALSE(DirectoryExists(work_)) << r.title << ": " << test::ListTree(work_);
  }
}

// What a record says a tar delivers, it delivers: a link copy past the
// figure is damage, found before the copy is written, and so is a tar that
// delivers less.
TEST_F(DriverRecordTest, ATarDeliveringMoreOrLessThanRecordedIsDamaged) {
  const std::string tar = TarEntry(TarEntrySpec("a.bin", "12345")) +
                          TarEntry(TarEntrySpec("b.bin", "", '1').Link("a.bin")) +
                          TarEntry(TarEntrySpec("c.txt", "x")) + TarEnd();
  for (const int64_t recorded : {5, 9, 10, 12}) {
    Again();
    host_.tick = kMessageRoundMs;  // a round of messages at every report
    bool copied = false;
    Run(PeImage() + test::RecordedPayload3({{"setup.exe", kSetup}, {"bundle.str", tar, -1, false, recorded}}),
        {}, false, [&](TInstallDriver&) { copied = copied || FileExists(work_ + "\\b.bin"); });
    ExpectDamagedAndNothingLeft("recorded as " + std::to_string(recorded));
    EXPECT_EQ(copied, recorded >= 10) << "recorded as " << recorded;
  }
  Again();
  Run(PeImage() + test::RecordedPayload3({{"setup.exe", kSetup}, {"bundle.str", tar, -1, false, 11}}));
  ExpectStarted("recorded as 11");
  EXPECT_EQ(ReadWholeFile(work_ + "\\b.bin"), "12345");
}

TEST_F(DriverRecordTest, WithoutAVersion2RecordAnExpansionIsNotForeseen) {
  // A version 1 record knows no expanded lengths: only the copies count.
  Run(PeImage() + test::RecordedPayload({{"setup.exe", "MZ"}, {"data.szs", ReadWholeFile(test::FixturePath("data.zst"))}}));
  ExpectStarted("version 1");
  Again();
  host_.volume = {"C:\\", -1};  // a volume that does not say
  Run(PeImage() + Pack("setup.exe\n", "MZ"));
  ExpectStarted("unknown room");
}

// A sound name that only the depth of the temp folder makes long: paths past
// MAX_PATH are the machine's business, not a reason to refuse the download.
TEST_F(DriverRecordTest, NamesPastMaxPathBelowADeepWorkDirectoryInstall) {
  const std::string longName(90, 'n');
  const struct {
    const char* title;
    std::string installer;
  } rows[] = {
      {"a tar entry", PeImage() + Pack("setup.exe\n", "MZ") +
                          Pack("bundle.str\n", TarEntry(TarEntrySpec("docs/" + longName, "x")) + TarEnd())},
      {"a pack", PeImage() + Pack("setup.exe\n", "MZ") + Pack(longName + longName + ".txt\n", "x")},
  };
  // A work directory deep enough that 100 more characters pass 259.
  work_ = root_ / (std::string(200 - root_.path().size(), 'd') + "\\KX1.tmp");
  for (const auto& r : rows) {
    Again();
    Run(r.installer);
    ExpectStarted(r.title);
  }
}

TEST_F(DriverRecordTest, AFailedRunLeavesNoEmptyWorkDirectory) {
  const std::string gz = ReadWholeFile(test::FixturePath("data.sgz"));
  const struct {
    const char* title;
    std::string installer;
    const char* left;  // the work directory's tree; nullptr: removed
  } rows[] = {
      {"payload end not found", "MZ and nothing else", nullptr},
      {"no packs, no setup", PeImage() + test::EndMarker(), nullptr},
      {"setup missing beside a pack", PeImage() + Pack("readme.txt\n", "hello"), "readme.txt\n"},
      {"damaged pack, no record", PeImage() + Pack("setup.exe\n", "MZ") + Pack("data.sgz\n", gz.substr(0, 12)),
       "data.sgz\nsetup.exe\n"},
  };
  for (const auto& r : rows) {
    Again();
    Run(r.installer);
    EXPECT_EQ(host_.stops.size(), 1u) << r.title;
    if (r.left)
      EXPECT_EQ(test::ListTree(work_), r.left) << r.title;
    else
      EXPECT_FALSE(DirectoryExists(work_)) << r.title;
  }
}

}  // namespace
}  // namespace kx
