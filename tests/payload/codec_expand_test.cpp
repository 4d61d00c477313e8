// The zstd and xz expansions, against streams made by the real tools; and
// what every expansion, gzip's too, reports of a failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/gunzip.h"
#include "archive/unxz.h"
#include "archive/unzstd.h"
#include "platform/file_io.h"
#include "tests/support/case_name.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::FixturePath;
using test::ReadWholeFile;
using test::ScratchDir;

using ExpandFn = int32_t (*)(const std::string&, const std::string&, const ExpansionSettings&,
                             TProgress*, const ExpansionBounds&);
using ExplainedFn = ExpansionOutcome (*)(const std::string&, const std::string&,
                                         const ExpansionSettings&, TProgress*,
                                         const ExpansionBounds&);
using RaiseFn = void (*)(const std::string&, const std::string&, TProgress*,
                         const ExpansionBounds&);

struct Codec {
  const char* name;
  ExpandFn expand;
  RaiseFn orRaise;
  const char* ext;  // the fixtures' extension
};

class CodecExpandTest : public ::testing::TestWithParam<Codec> {
 protected:
  std::string Fixture(const std::string& stem) const {
    return FixturePath(stem + "." + GetParam().ext);
  }
  int32_t Expand(const std::string& source, const std::string& target,
                 const ExpansionSettings& settings = BuildExpansionSettings()) const {
    return GetParam().expand(source, target, settings, nullptr, {});
  }
};

TEST_P(CodecExpandTest, ExpandsStreamsOfTheRealTool) {
  struct Row {
    const char* stem;
    const char* plain;
  };
  for (const Row& r : {Row{"counting.txt", "counting.txt"}, Row{"random.bin", "random.bin"},
                       Row{"empty", "empty.raw"}, Row{"gnu_v7.tar", "gnu_v7.tar"},
                       Row{"counting_two", "counting.txt"},      // two frames or streams
                       Row{"window_at_cap", "counting.txt"}}) {  // 32 MiB / 64 MiB window
    ScratchDir dir;
    EXPECT_EQ(Expand(Fixture(r.stem), dir / "out"), kExpandOk) << r.stem;
    EXPECT_EQ(ReadWholeFile(dir / "out"), ReadWholeFile(FixturePath(r.plain))) << r.stem;
  }
}

TEST_P(CodecExpandTest, AStreamShorterThanAHeaderIsFollowedByTheNext) {
  // An empty frame or stream ends inside the bytes read for its header.
  ScratchDir dir;
  test::WriteWholeFile(dir / "in", ReadWholeFile(Fixture("empty")) +
                                       ReadWholeFile(Fixture("counting.txt")));
  EXPECT_EQ(Expand(dir / "in", dir / "out"), kExpandOk);
  EXPECT_EQ(ReadWholeFile(dir / "out"), ReadWholeFile(FixturePath("counting.txt")));
}

TEST_P(CodecExpandTest, DamagedStreamGivesItsCodeAndNoTarget) {
  const std::string whole = ReadWholeFile(Fixture("random.bin"));
  std::string flipped = whole;  // stored blocks: only the content checksum sees this
  flipped[flipped.size() / 2] ^= 0x01;
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"cut in half", whole.substr(0, whole.size() / 2)},
      {"last byte missing", whole.substr(0, whole.size() - 1)},
      {"one byte changed", flipped},
      {"garbage after the end", whole + "garbage"},
      {"no checksum", ReadWholeFile(Fixture("no_check"))},
      {"not compressed", "not compressed at all"},
      {"empty file", ""},
      {"gzip", ReadWholeFile(FixturePath("counting.txt.gz"))},
  };
  for (const auto& [what, bytes] : cases) {
    ScratchDir dir;
    test::WriteWholeFile(dir / "in", bytes);
    EXPECT_EQ(Expand(dir / "in", dir / "out"), kExpandDamaged) << what;
    EXPECT_EQ(test::ListTree(dir.path()), "in\n") << what << ": a target was left";
  }
}

// zstd checks a frame's stated content size only when it is handed the
// whole frame at once; the expansion, fed in pieces, holds every frame to
// it. The frame below (found by fuzzing) states 7 bytes and gives none, in
// empty stored blocks, with the checksum of nothing.
TEST(UnzstdTest, AFrameGivingOtherThanItsStatedSizeIsDamaged) {
  const auto frame = [](char stated) {
    std::string bytes = std::string("\x28\xb5\x2f\xfd\x24", 5) + stated;
    for (int i = 0; i < 7; ++i) bytes += std::string(3, '\0');  // empty stored blocks
    bytes += std::string("\x01\x00\x00", 3);                     // the last one
    return bytes + "\x99\xe9\xd8\x51";                           // XXH64 of nothing
  };
  struct Row {
    char stated;
    int32_t code;
  };
  for (const Row& r : {Row{7, kExpandDamaged}, Row{1, kExpandDamaged}, Row{0, kExpandOk}}) {
    ScratchDir dir;
    test::WriteWholeFile(dir / "in", frame(r.stated));
    EXPECT_EQ(UnzstdFile(dir / "in", dir / "out", BuildExpansionSettings(), nullptr, {}), r.code)
        << "stated " << int{r.stated};
    EXPECT_EQ(FileExists(dir / "out"), r.code == kExpandOk) << "stated " << int{r.stated};
  }
}

TEST_P(CodecExpandTest, StreamAskingForMoreThanTheCapIsRefused) {
  // zstd: a 64 MiB window; xz: a 96 MiB dictionary.
  ScratchDir dir;
  EXPECT_EQ(Expand(Fixture("window_over_cap"), dir / "out"), kExpandTooLarge);
  EXPECT_FALSE(FileExists(dir / "out"));
}

TEST_P(CodecExpandTest, ReportsMissingSourceAndUncreatableTargetLikeGunzip) {
  ScratchDir dir;
  std::vector<std::string> said;
  ExpansionSettings loud;
  loud.showMessages = true;
  loud.report = [&](const std::string& s) { said.push_back(s); };

  EXPECT_EQ(Expand(dir / "missing", dir / "out", loud), kExpandCannotOpen);
  EXPECT_FALSE(FileExists(dir / "out"));
  test::WriteWholeFile(dir / "c", ReadWholeFile(Fixture("counting.txt")));
  EXPECT_EQ(Expand(dir / "c", dir / "no-such-dir\\out", loud), kExpandCannotCreate);
  EXPECT_TRUE(RemoveFile(dir / "c"));  // closed again
  EXPECT_EQ(said, (std::vector<std::string>{"Can't open: " + (dir / "missing"),
                                            "Can't create: " + (dir / "no-such-dir\\out")}));

  ExpansionSettings deleting;
  deleting.deleteSource = true;
  test::WriteWholeFile(dir / "d", ReadWholeFile(Fixture("counting.txt")));
  EXPECT_EQ(Expand(dir / "d", dir / "out", deleting), kExpandOk);
  EXPECT_FALSE(FileExists(dir / "d"));
  EXPECT_EQ(ReadWholeFile(dir / "out"), ReadWholeFile(FixturePath("counting.txt")));
}

TEST_P(CodecExpandTest, DamageAndTooLargeWindowsAreRaisedAsDamagedData) {
  ScratchDir dir;
  const std::string whole = ReadWholeFile(Fixture("random.bin"));
  test::WriteWholeFile(dir / "cut", whole.substr(0, whole.size() / 2));
  for (const std::string& source : {dir / "cut", Fixture("window_over_cap")}) {
    EXPECT_THROW(GetParam().orRaise(source, dir / "out", nullptr, {}), DamagedData) << source;
    EXPECT_FALSE(FileExists(dir / "out")) << source;
  }
}

INSTANTIATE_TEST_SUITE_P(Codecs, CodecExpandTest,
                         ::testing::Values(Codec{"zstd", UnzstdFile, UnzstdOrRaise, "zst"},
                                           Codec{"xz", UnxzFile, UnxzOrRaise, "xz"}),
                         test::CaseName());

// Every expansion, gzip's too, reports the system's reason as it stood at
// the failure, not as later clean-up or a report left it.
struct ReasonCase {
  const char* name;
  ExplainedFn explained;
  RaiseFn orRaise;
  const char* source;  // a whole stream of the codec
};

class ExpansionReasonTest : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(ExpansionReasonTest, KeepsTheSystemsReasonFromWhereTheFailureHappened) {
  ScratchDir dir;
  test::WriteWholeFile(dir / "c", ReadWholeFile(FixturePath(GetParam().source)));
  ASSERT_TRUE(CreateDirectories(dir / "taken"));  // a folder where the target goes
  // The system's own words for the two failures, each provoked alone.
  std::string cannotCreate, cannotFind;
  {
    File probe = File::Create(dir / "taken");
    cannotCreate = LastErrorText();
  }
  {
    File probe = File::OpenRead(dir / "absent");
    cannotFind = LastErrorText();
  }
  ASSERT_NE(cannotCreate, cannotFind);

  // A report shown at the failure (a dialog, say) changes the last error.
  ExpansionSettings loud;
  loud.showMessages = true;
  loud.report = [&](const std::string&) { File::OpenRead(dir / "absent"); };
  const ExpansionOutcome created =
      GetParam().explained(dir / "c", dir / "taken", loud, nullptr, {});
  EXPECT_EQ(created.code, kExpandCannotCreate);
  EXPECT_EQ(created.reason, cannotCreate);
  loud.report = [&](const std::string&) { File::Create(dir / "taken"); };
  const ExpansionOutcome opened =
      GetParam().explained(dir / "absent", dir / "out", loud, nullptr, {});
  EXPECT_EQ(opened.code, kExpandCannotOpen);
  EXPECT_EQ(opened.reason, cannotFind);

  try {
    GetParam().orRaise(dir / "c", dir / "taken", nullptr, {});
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + (dir / "taken") + "\". " + cannotCreate);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, ExpansionReasonTest,
    ::testing::Values(ReasonCase{"gzip", GunzipFileExplained, GunzipOrRaise, "counting.txt.gz"},
                      ReasonCase{"zstd", UnzstdFileExplained, UnzstdOrRaise, "counting.txt.zst"},
                      ReasonCase{"xz", UnxzFileExplained, UnxzOrRaise, "counting.txt.xz"}),
                         test::CaseName());

// Every expansion held to a known length: a byte more or a byte less is
// damage, found while it runs or as it ends, and leaves no target.
struct LengthCase {
  const char* name;
  ExplainedFn explained;
  const char* source;  // a whole stream of counting.txt
};

class ExpansionLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ExpansionLengthTest, PassingOrFallingShortOfTheRecordedLengthIsDamage) {
  const int64_t length = static_cast<int64_t>(ReadWholeFile(FixturePath("counting.txt")).size());
  const struct {
    int64_t expected;
    int32_t code;
    const char* reason;
  } rows[] = {
      {length, kExpandOk, ""},
      {kUnknownLength, kExpandOk, ""},
      {length - 1, kExpandDamaged, "expands to more than the "},
      {0, kExpandDamaged, "expands to more than the 0 bytes"},
      {length + 1, kExpandDamaged, "expands to "},
  };
  for (const auto& r : rows) {
    ScratchDir dir;
    ExpansionBounds bounds;
    bounds.expandedLength = r.expected;
    const ExpansionOutcome outcome = GetParam().explained(
        FixturePath(GetParam().source), dir / "out", BuildExpansionSettings(), nullptr, bounds);
    EXPECT_EQ(outcome.code, r.code) << r.expected;
    EXPECT_NE(outcome.reason.find(r.reason), std::string::npos) << r.expected << ": " << outcome.reason;
    EXPECT_EQ(FileExists(dir / "out"), r.code == kExpandOk) << r.expected;
    if (r.code == kExpandOk) {
      EXPECT_EQ(outcome.expanded, length);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, ExpansionLengthTest,
    ::testing::Values(LengthCase{"gzip", GunzipFileExplained, "counting.txt.gz"},
                      LengthCase{"zstd", UnzstdFileExplained, "counting.txt.zst"},
                      LengthCase{"xz", UnxzFileExplained, "counting.txt.xz"}),
    test::CaseName());

// The machine's failures are errors with the system's words; only what the
// data is at fault for is a damaged download.
TEST(RaiseForOutcomeTest, DamageIsDamagedDataAndTheMachinesFailuresAreErrors) {
  const struct {
    int32_t code;
    bool damaged;
  } rows[] = {{kExpandDamaged, true},     {kExpandTooLarge, true},    {kExpandOutOfMemory, false},
              {kExpandNoDecoder, false},  {kExpandCannotOpen, false}, {kExpandCannotCreate, false},
              {kExpandWriteFailed, false}};
  for (const auto& r : rows) {
    try {
      RaiseForOutcome(ExpansionOutcome{r.code, "the reason"}, "in.szs", "out", "zstd");
      ADD_FAILURE() << r.code << ": nothing raised";
    } catch (const DamagedData& e) {
      EXPECT_TRUE(r.damaged) << r.code << ": " << e.what();
    } catch (const Error& e) {
      EXPECT_FALSE(r.damaged) << r.code << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("the reason"), std::string::npos) << e.what();
    }
  }
  EXPECT_NO_THROW(RaiseForOutcome(ExpansionOutcome{kExpandOk, ""}, "in", "out", "zstd"));
}

}  // namespace
}  // namespace kx
