// xz packs through liblzma's threaded decoder: blocks that record their
// sizes decode whole on several threads, a stream without them in its turn,
// and a block asking for a larger dictionary than the installer grants is
// refused on any number of threads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "archive/decoding_source.h"
#include "archive/unxz.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::FixturePath;
using test::ReadWholeFile;

// Builds an xz decoder for the given thread count and streams the whole fixture through a
// DecodingSource in 3000-byte reads, appending every byte into `got`. The outcome comes from
// Finish. If MakeXzDecoder refuses the plan, the expectation fails and its `failure` outcome is
// returned instead, so callers still see a code.
ExpansionOutcome Decode(const std::string& fixture, unsigned threads, std::string& got) {
  DecodePlan plan;
  plan.threads = threads;
  // 512 << 20 is 536870912 bytes, 512 MiB, the budget the over-cap and at-cap fixtures are
  // measured against.
  plan.budget = uint64_t{512} << 20;
  ExpansionOutcome failure;
  std::unique_ptr<BlockDecoder> decoder = MakeXzDecoder(plan, failure);
  EXPECT_TRUE(decoder) << failure.reason;
  if (!decoder) return failure;
  const std::string path = FixturePath(fixture);
  // The file is read once here only for its length, so the source spans it from offset 0 to its
  // last byte.
  DecodingSource source({path, 0, static_cast<int64_t>(ReadWholeFile(path).size())},
                        std::move(decoder), {}, PipeShape{4096, 3});
  char buffer[3000];
  // Reading stops at the first count that is not positive, so a failing read appends nothing and
  // shows up in Finish instead.
  for (int32_t n; (n = source.Read(buffer, sizeof(buffer))) > 0;) got.append(buffer, n);
  return source.Finish();
}

// All three fixtures must give exactly counting.txt on 1, 2 and 4 threads. The test uses == rather
// than EXPECT_EQ so a mismatch does not print both whole texts.
TEST(XzThreadsTest, BlocksDecodeWholeOnAnyNumberOfThreads) {
  const std::string counting = ReadWholeFile(FixturePath("counting.txt"));
  for (const unsigned threads : {1u, 2u, 4u}) {
    for (const char* fixture : {"blocks.xz", "counting.txt.xz", "counting_two.xz"}) {
      std::string got;
      EXPECT_EQ(Decode(fixture, threads, got).code, kExpandOk) << fixture << " " << threads;
      EXPECT_TRUE(got == counting) << fixture << " on " << threads << " threads";
    }
  }
}

// The two over-cap fixtures must end as kExpandTooLarge on every thread count. The at-cap one must
// decode, so the limit falls between them.
TEST(XzThreadsTest, ADictionaryAboveTheCapIsRefusedOnAnyNumberOfThreads) {
  for (const unsigned threads : {1u, 2u, 4u}) {
    for (const char* fixture : {"blocks_over_cap.xz", "window_over_cap.xz"}) {
      std::string got;
      EXPECT_EQ(Decode(fixture, threads, got).code, kExpandTooLarge) << fixture << " " << threads;
    }
    std::string got;
    EXPECT_EQ(Decode("window_at_cap.xz", threads, got).code, kExpandOk) << threads;
  }
}

TEST(XzThreadsTest, OnlyPacksWhoseFirstBlockRecordsASmallSizeGoToTheThreads) {
  const struct {
    const char* fixture;
    size_t cut;  // 0: the whole file
    bool threads;
  } cases[] = {
      {"blocks.xz", 0, true},
      {"counting.txt.xz", 0, false},  // one thread's encoder: no sizes
      {"big_block.xz", 0, false},     // 65 MiB
      {"empty.xz", 0, false},         // no block at all
      {"blocks.xz", 14, false},       // the block header cut
      {"counting.txt", 0, false},     // not xz
  };
  for (const auto& c : cases) {
    std::string bytes = ReadWholeFile(FixturePath(c.fixture));
    // A cut of 14 leaves blocks.xz ending inside its first block header.
    if (c.cut) bytes.resize(c.cut);
    EXPECT_EQ(XzBlocksForThreads(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), c.threads)
        << c.fixture << " cut at " << c.cut;
  }
}

TEST(XzThreadsTest, DamageInABlockIsDamageOnThreads) {
  test::ScratchDir dir;
  std::string bytes = ReadWholeFile(FixturePath("blocks.xz"));
  // One bit flipped in the middle byte, which lies inside block data.
  bytes[bytes.size() / 2] ^= 0x04;
  test::WriteWholeFile(dir / "damaged.xz", bytes);
  for (const unsigned threads : {1u, 3u}) {
    DecodePlan plan;
    plan.threads = threads;
    plan.budget = uint64_t{512} << 20;
    ExpansionOutcome failure;
    DecodingSource source({dir / "damaged.xz", 0, static_cast<int64_t>(bytes.size())},
                          MakeXzDecoder(plan, failure), {}, PipeShape{4096, 3});
    char buffer[3000];
    // The reads are drained with nothing checked, because the damage is expected in Finish's code,
    // not in what Read returns.
    while (source.Read(buffer, sizeof(buffer)) > 0) {
    }
    EXPECT_EQ(source.Finish().code, kExpandDamaged) << threads;
  }
}

}  // namespace
}  // namespace kx
