// The zstd and xz pack kinds in the dispatch, beside the gzip ones.
#include <gtest/gtest.h>

#include <string>

#include "core/pack_dispatch.h"
#include "platform/file_io.h"
#include "tests/core/codec_pack_kinds.h"
#include "tests/support/case_name.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::FixturePath;
using test::ReadWholeFile;
using test::ScratchDir;

using Kind = test::CodecPackCase;

// Each test runs once per entry of kCodecPackCases.
class CodecDispatchTest : public ::testing::TestWithParam<Kind> {};

TEST_P(CodecDispatchTest, ExpandsByExtensionAndRemovesThePack) {
  const Kind& k = GetParam();
  ScratchDir work;
  // The fixture's bytes are written into the work directory under the pack's name.
  test::WriteWholeFile(work / k.pack, ReadWholeFile(FixturePath(k.fixture)));
  EXPECT_TRUE(IsExpandedPack(k.pack));
  EXPECT_NO_THROW(DispatchPack(work.path(), k.pack));
  // Only the expanded tree remains afterwards, so the pack itself must have been removed.
  EXPECT_EQ(test::ListTree(work.path()), k.tree);
}

TEST_P(CodecDispatchTest, DamagedStreamRaisesDamagedDataAndLeavesNoTarget) {
  const Kind& k = GetParam();
  ScratchDir work;
  const std::string whole = ReadWholeFile(FixturePath(k.fixture));
  // Dropping the last three bytes damages the stream.
  test::WriteWholeFile(work / k.pack, whole.substr(0, whole.size() - 3));
  EXPECT_THROW(DispatchPack(work.path(), k.pack), DamagedData);
  // Only the pack remains, with no partial target beside it.
  EXPECT_EQ(test::ListTree(work.path()), std::string(k.pack) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, CodecDispatchTest, ::testing::ValuesIn(test::kCodecPackCases),
                         test::CaseName());

TEST(CodecPackKindTest, WindowAboveTheCapIsADamagedArchive) {
  struct Row {
    const char* pack;
    const char* fixture;
  };
  for (const auto& [pack, fixture] :
       {Row{"data.szs", "window_over_cap.zst"}, Row{"data.sxs", "window_over_cap.xz"}}) {
    ScratchDir work;
    test::WriteWholeFile(work / pack, ReadWholeFile(FixturePath(fixture)));
    EXPECT_THROW(DispatchPack(work.path(), pack), DamagedData) << fixture;
    // A refused window must leave no "data" file.
    EXPECT_FALSE(FileExists(work / "data")) << fixture;
  }
}

TEST(CodecPackKindTest, OtherPacksOfTheFamilyStayAsTheyAre) {
  // These are other extensions, no extension, and names that only begin like an expanded pack's
  // extension.
  for (const char* name : {"KX6.itz", "KX6.ptz", "KX6.upz", "manifest.txt", "KX6", "a.szst", "a.sz"})
    EXPECT_FALSE(IsExpandedPack(name)) << name;
}

}  // namespace
}  // namespace kx
