// The guarantees of a decoding thread feeding a pipe: a recorded length
// holds the running total, so not one byte past it reaches the reader, and
// a cancelled pipe stops the decoder within a few blocks.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "archive/decoding_source.h"
#include "archive/unxz.h"
#include "archive/unzstd.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::FixturePath;
using test::ReadWholeFile;

StreamSpan WholeFile(const std::string& path) {
  return {path, 0, static_cast<int64_t>(ReadWholeFile(path).size())};
}

TEST(DecodingSourceTest, NeverMoreThanTheRecordedLengthReachesTheReader) {
  // Blocks of 512 bytes; the recorded length ends inside the second.
  for (const bool xz : {false, true}) {
    ExpansionOutcome failure;
    std::unique_ptr<BlockDecoder> decoder = xz ? MakeXzDecoder(failure) : MakeZstdDecoder(failure);
    ASSERT_TRUE(decoder);
    ExpansionBounds bounds;
    bounds.whole = true;
    bounds.expandedLength = 700;
    DecodingSource source(WholeFile(FixturePath(xz ? "counting.txt.xz" : "counting.txt.zst")),
                          std::move(decoder), bounds, PipeShape{512, 2});
    std::string got;
    char buffer[100];
    for (int32_t n; (n = source.Read(buffer, sizeof(buffer))) > 0;) got.append(buffer, n);
    EXPECT_LE(got.size(), 700u) << (xz ? "xz" : "zstd");
    EXPECT_EQ(source.Finish().code, kExpandDamaged) << (xz ? "xz" : "zstd");
  }
}

// Fills every block it is given and never ends; gives up by itself after
// many calls, so a decoder that runs on fails the test instead of hanging it.
class EndlessDecoder : public BlockDecoder {
 public:
  explicit EndlessDecoder(std::atomic<int>& calls) : calls_(calls) {}
  DecodeStep Decode(DecodeBuffers& b, bool) override {
    if (++calls_ > 100000) return DecodeStep::kDamaged;
    for (; b.outPos < b.outSize; ++b.outPos) b.out[b.outPos] = 'x';
    return DecodeStep::kGoOn;
  }

 private:
  std::atomic<int>& calls_;
};

TEST(DecodingSourceTest, ACancelledPipeStopsADecoderThatNeverEnds) {
  std::atomic<int> calls{0};
  DecodingSource source(WholeFile(FixturePath("counting.txt")),
                        std::make_unique<EndlessDecoder>(calls), {}, PipeShape{16, 2});
  char buffer[8];
  ASSERT_EQ(source.Read(buffer, sizeof(buffer)), 8);
  source.Stop();
  // Two places, the block being read, one being filled: a few more at most.
  EXPECT_LE(calls.load(), 8);
}

}  // namespace
}  // namespace kx
