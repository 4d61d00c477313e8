/*
 * Checks the gzip expansion against fixture files: streams made by gzip and pigz, damaged streams
 * that must leave no target, and plain files copied through. Shapes() builds one table of inputs
 * that two tests read two ways: without an integrity record each must come out as zlib's gz reader
 * gives it, and with bounds.whole set only members back to back expand. Further tests cover member
 * counts, progress in compressed bytes, the open and create messages, and settings that keep or
 * delete the source. Each case works in its own ScratchDir, so ListTree shows exactly what was
 * left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "archive/gunzip.h"
#include "platform/file_io.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::FixturePath;
using test::ReadWholeFile;
using test::ScratchDir;

// Each fixture is compared byte for byte with its plain original; the empty member is held to
// "empty.raw".
TEST(GunzipFileTest, ExpandsFilesOfGzipAndPigz) {
  struct Row {
    const char* gz;
    const char* plain;
  };
  for (const Row& r : {Row{"counting.txt.gz", "counting.txt"}, Row{"random.bin.gz", "random.bin"},
                       Row{"empty.gz", "empty.raw"}, Row{"gnu_v7.tar.gz", "gnu_v7.tar"}}) {
    ScratchDir dir;
    EXPECT_EQ(GunzipFile(FixturePath(r.gz), dir / "out"), kExpandOk) << r.gz;
    EXPECT_EQ(ReadWholeFile(dir / "out"), ReadWholeFile(FixturePath(r.plain))) << r.gz;
  }
}

TEST(GunzipFileTest, DamagedStreamGivesItsCodeAndNoTarget) {
  // Cut short, and with one byte of its compressed data changed (the CRC
  // catches what inflate does not).
  std::string flipped = ReadWholeFile(FixturePath("counting.txt.gz"));
  flipped[flipped.size() / 2] ^= 0x01;
  for (const std::string& damaged : {ReadWholeFile(FixturePath("truncated.gz")), flipped}) {
    ScratchDir dir;
    test::WriteWholeFile(dir / "in.gz", damaged);
    EXPECT_EQ(GunzipFile(dir / "in.gz", dir / "out"), kExpandDamaged);
    // Only the input may remain: a partly written target must be removed when the stream turns out
    // damaged.
    EXPECT_EQ(test::ListTree(dir.path()), "in.gz\n") << "a short target was left";
  }
}

// Without bounds, a file with no gzip header is passed through and still counts as kExpandOk; the
// "not_gzip" shape below is damage once a record is given.
TEST(GunzipFileTest, FileThatIsNotGzipIsCopiedThrough) {
  ScratchDir dir;
  test::WriteWholeFile(dir / "plain.txt", "not compressed at all");
  EXPECT_EQ(GunzipFile(dir / "plain.txt", dir / "out"), kExpandOk);
  EXPECT_EQ(ReadWholeFile(dir / "out"), "not compressed at all");
}

// Shapes of input zlib's gz reader takes, each as it takes it without an
// integrity record, and as damage with one where it is not one whole gzip
// stream: a pack named gzip must be gzip and nothing else.
struct StreamShape {
  const char* name;
  std::string input;
  std::string plainOutput;  // what the reader gives without a record
  bool wholeGzip;           // members back to back and nothing else
};

std::vector<StreamShape> Shapes() {
  const std::string counting = ReadWholeFile(FixturePath("counting.txt"));
  const std::string gz = ReadWholeFile(FixturePath("counting.txt.gz"));
  // A second gzip member, used as the tail of "two_members"; with its first magic byte flipped,
  // the reader no longer sees a member there and silently stops.
  const std::string data = ReadWholeFile(FixturePath("data.sgz"));  // "expanded"
  std::string secondMagicChanged = data;
  secondMagicChanged[0] ^= 0x01;
  // Every shape marked false still expands without a record: trailing garbage, a lone 0x1f or 512
  // zero bytes after the member are dropped, and a file with no header is copied as it is.
  return {
      {"one_member", gz, counting, true},
      {"two_members", data + gz, "expanded" + counting, true},
      {"empty_member", ReadWholeFile(FixturePath("empty.gz")), "", true},
      {"not_gzip", "not compressed at all", "not compressed at all", false},
      {"empty_file", "", "", false},
      {"one_byte", "\x1f", "\x1f", false},
      {"trailing_garbage", gz + "garbage", counting, false},
      {"trailing_magic_byte", gz + "\x1f", counting, false},
      {"trailing_zeros", gz + std::string(512, '\0'), counting, false},
      // Half of the file dropped without a word by the gz reader.
      {"second_member_magic_changed", gz + secondMagicChanged, counting, false},
  };
}

TEST(GunzipFileTest, EachShapeWithoutARecordIsReadAsZlibsGzReaderReadsIt) {
  for (const StreamShape& shape : Shapes()) {
    ScratchDir dir;
    test::WriteWholeFile(dir / "in", shape.input);
    // The two-argument call sets no bounds, so only the gz reader's own checks apply.
    const ExpansionOutcome outcome = GunzipFileExplained(dir / "in", dir / "out");
    EXPECT_EQ(outcome.code, kExpandOk) << shape.name;
    EXPECT_EQ(ReadWholeFile(dir / "out"), shape.plainOutput) << shape.name;
    // The count is of bytes written; for "two_members" it is the length of "expanded" plus
    // counting.txt.
    EXPECT_EQ(outcome.expanded, static_cast<int64_t>(shape.plainOutput.size())) << shape.name;
  }
}

TEST(GunzipFileTest, WithARecordOnlyWholeGzipStreamsExpand) {
  // No expandedLength is set, so only the stream's shape is held to the stricter rule here.
  ExpansionBounds whole;
  whole.whole = true;
  for (const StreamShape& shape : Shapes()) {
    ScratchDir dir;
    test::WriteWholeFile(dir / "in", shape.input);
    const ExpansionOutcome outcome =
        GunzipFileExplained(dir / "in", dir / "out", BuildExpansionSettings(), nullptr, whole);
    if (shape.wholeGzip) {
      EXPECT_EQ(outcome.code, kExpandOk) << shape.name;
      EXPECT_EQ(ReadWholeFile(dir / "out"), shape.plainOutput) << shape.name;
    } else {
      EXPECT_EQ(outcome.code, kExpandDamaged) << shape.name;
      // A damaged outcome carries a readable reason as well as the code.
      EXPECT_FALSE(outcome.reason.empty()) << shape.name;
      EXPECT_EQ(test::ListTree(dir.path()), "in\n") << shape.name << ": a target was left";
    }
  }
}

TEST(GunzipFileTest, CountsTheMembersItExpanded) {
  const std::string gz = ReadWholeFile(FixturePath("counting.txt.gz"));
  // Three copies of one member count 3; "plain" has no gzip header, is copied through and counts
  // 0.
  const std::pair<std::string, int32_t> rows[] = {{gz, 1}, {gz + gz + gz, 3}, {"plain", 0}};
  for (const auto& [input, members] : rows) {
    ScratchDir dir;
    test::WriteWholeFile(dir / "in", input);
    EXPECT_EQ(GunzipFileExplained(dir / "in", dir / "out").members, members);
  }
}

// Told the compressed bytes consumed: they only grow, and end at the size.
TEST(GunzipFileTest, ProgressFollowsTheCompressedBytesToTheEnd) {
  // Records every call, so order, first and last values and totals can all be checked afterwards.
  struct Recorder : TProgress {
    void Step(int64_t done, int64_t total) override {
      steps.push_back(done);
      totals.push_back(total);
    }
    std::vector<int64_t> steps, totals;
  } progress;
  ScratchDir dir;
  const std::string gz = ReadWholeFile(FixturePath("random.bin.gz"));
  test::WriteWholeFile(dir / "in", gz);
  ASSERT_EQ(GunzipFile(dir / "in", dir / "out", BuildExpansionSettings(), &progress), kExpandOk);
  const int64_t size = static_cast<int64_t>(gz.size());
  // random.bin does not compress: a report at least every 16 KiB of output.
  ASSERT_GE(progress.steps.size(), 300000u / 16384);
  EXPECT_TRUE(std::is_sorted(progress.steps.begin(), progress.steps.end()));
  EXPECT_GT(progress.steps.front(), 0);
  // The first report comes after some input was read, but before a quarter of it.
  EXPECT_LT(progress.steps.front(), size / 4);
  EXPECT_EQ(progress.steps.back(), size);
  // The total passed is the compressed size on every call, never the expanded one.
  for (int64_t total : progress.totals) EXPECT_EQ(total, size);
}

TEST(GunzipFileTest, ReportsMissingSourceAndUncreatableTarget) {
  ScratchDir dir;
  std::vector<std::string> said;
  ExpansionSettings loud;
  loud.showMessages = true;
  loud.report = [&](const std::string& s) { said.push_back(s); };

  EXPECT_EQ(GunzipFile(dir / "missing.gz", dir / "out", loud), kExpandCannotOpen);
  EXPECT_FALSE(FileExists(dir / "out"));

  test::WriteWholeFile(dir / "c.gz", ReadWholeFile(FixturePath("counting.txt.gz")));
  // The target's folder does not exist, so creation fails after the source was opened.
  EXPECT_EQ(GunzipFile(dir / "c.gz", dir / "no-such-dir\\out", loud), kExpandCannotCreate);
  // The source was closed again: the driver can delete it.
  EXPECT_TRUE(RemoveFile(dir / "c.gz"));

  // With showMessages on, exactly one message per failure goes to report, in order, each naming
  // the path.
  EXPECT_EQ(said, (std::vector<std::string>{"Can't open: " + (dir / "missing.gz"),
                                            "Can't create: " + (dir / "no-such-dir\\out")}));
}

TEST(GunzipFileTest, BuildSettingsAreQuietAndKeepTheSource) {
  const ExpansionSettings& build = BuildExpansionSettings();
  EXPECT_FALSE(build.showMessages);
  EXPECT_FALSE(build.deleteSource);
  ScratchDir dir;
  test::WriteWholeFile(dir / "c.gz", ReadWholeFile(FixturePath("counting.txt.gz")));
  // The return code is not checked here; the case only shows the source survives a quiet build
  // run.
  GunzipFile(dir / "c.gz", dir / "out");
  EXPECT_TRUE(FileExists(dir / "c.gz"));
  ExpansionSettings deleting;
  deleting.deleteSource = true;
  // With deleteSource, the source is removed only after the target is complete.
  EXPECT_EQ(GunzipFile(dir / "c.gz", dir / "out2", deleting), kExpandOk);
  EXPECT_FALSE(FileExists(dir / "c.gz"));
  EXPECT_EQ(ReadWholeFile(dir / "out2"), ReadWholeFile(FixturePath("counting.txt")));
}

}  // namespace
}  // namespace kx
