// The bounded row of blocks between a decoder thread and a writer: bytes in
// order, memory held to the row, and either side able to stop the other
// without a hang. Every wait here is bounded by the pipe's own answers; the
// test's time limit catches one that is not.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "archive/block_pipe.h"

namespace kx {
namespace {

// Block `i` of a stream holds bytes counting on from i * size.
Block Numbered(BlockPipe& pipe, size_t i, size_t size) {
  Block b = pipe.TakeEmpty();
  b.resize(size);
  for (size_t k = 0; k < size; ++k) b[k] = static_cast<uint8_t>((i * size + k) % 251);
  return b;
}

// Joins the thread however the test ends.
struct Joined {
  std::thread thread;
  ~Joined() {
    if (thread.joinable()) thread.join();
  }
};

class CountingProgress : public TProgress {
 public:
  void Step(int64_t done, int64_t total) override {
    ++steps;
    last = done;
    (void)total;
  }
  std::atomic<int> steps{0};
  int64_t last = -1;
};

TEST(BlockPipeTest, BytesArriveInOrderWhateverTheReadSizes) {
  for (const int32_t readSize : {1, 7, 64, 1000, 5000}) {
    BlockPipe pipe(64, 2, 100);
    const size_t blocks = 40;
    Joined decoder{std::thread([&] {
      for (size_t i = 0; i < blocks; ++i)
        if (!pipe.Put(Numbered(pipe, i, 64))) return;
      pipe.SetDone(100);
      pipe.Close(true);
    })};
    std::string got;
    std::vector<char> buffer(static_cast<size_t>(readSize));
    int32_t n;
    while ((n = pipe.Read(buffer.data(), readSize)) > 0) got.append(buffer.data(), static_cast<size_t>(n));
    EXPECT_EQ(n, 0) << readSize;
    ASSERT_EQ(got.size(), blocks * 64) << readSize;
    for (size_t k = 0; k < got.size(); ++k)
      ASSERT_EQ(static_cast<uint8_t>(got[k]), k % 251) << readSize << " at " << k;
    EXPECT_EQ(pipe.Done(), 100);
    EXPECT_EQ(pipe.Total(), 100);
  }
}

TEST(BlockPipeTest, TheRowNeverHoldsMoreThanItsBlocks) {
  // A fast decoder and a slow writer: the decoder waits instead of piling up.
  BlockPipe pipe(1024, 3, 0);
  Joined decoder{std::thread([&] {
    for (size_t i = 0; i < 200; ++i)
      if (!pipe.Put(Numbered(pipe, i, 1024))) return;
    pipe.Close(true);
  })};
  std::vector<char> buffer(512);
  int64_t total = 0;
  for (int32_t n; (n = pipe.Read(buffer.data(), 512)) > 0;) {
    total += n;
    if (total % (16 * 1024) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(total, 200 * 1024);
  EXPECT_EQ(pipe.mostWaiting(), 3u);
}

TEST(BlockPipeTest, AFailedStreamReadsAsFailureAfterItsBlocks) {
  BlockPipe pipe(16, 4, 0);
  Joined decoder{std::thread([&] {
    pipe.Put(Numbered(pipe, 0, 16));
    pipe.Close(false);
  })};
  char buffer[64];
  EXPECT_EQ(pipe.Read(buffer, 64), 16);
  EXPECT_EQ(pipe.Read(buffer, 64), -1);
  EXPECT_EQ(pipe.Read(buffer, 64), -1);
}

// Decoders fill their places in any order: the reader gets the blocks in
// the order of the places, and Done() as far as the block it reached.
TEST(BlockPipeTest, PlacesFilledOutOfOrderAreReadInTheirOrder) {
  BlockPipe pipe(8, 3, 30);
  const int64_t first = pipe.Reserve(), second = pipe.Reserve(), third = pipe.Reserve();
  ASSERT_EQ(first, 0);
  ASSERT_EQ(second, 1);
  ASSERT_EQ(third, 2);
  pipe.PutAt(third, Block{'c', 'c'}, 30);
  pipe.PutAt(first, Block{'a'}, 10);
  pipe.PutAt(second, Block(), 20);  // a frame that gives nothing
  pipe.Close(true);
  char buffer[8];
  ASSERT_EQ(pipe.Read(buffer, 1), 1);
  EXPECT_EQ(buffer[0], 'a');
  EXPECT_EQ(pipe.Done(), 10);
  ASSERT_EQ(pipe.Read(buffer, 8), 2);
  EXPECT_EQ(std::string(buffer, 2), "cc");
  EXPECT_EQ(pipe.Done(), 30);
  EXPECT_EQ(pipe.Read(buffer, 8), 0);
}

// A place reserved and never filled (its decoder failed) is no clean end,
// even when the pipe was closed as whole.
TEST(BlockPipeTest, APlaceLeftEmptyReadsAsFailure) {
  BlockPipe pipe(8, 2, 0);
  pipe.Reserve();
  pipe.PutAt(pipe.Reserve(), Block{'b'});
  pipe.Close(true);
  char buffer[8];
  EXPECT_EQ(pipe.Read(buffer, 8), -1);
}

TEST(BlockPipeTest, TheWriterCancellingReleasesAWaitingDecoder) {
  BlockPipe pipe(16, 1, 0);
  std::atomic<bool> refused{false};
  Joined decoder{std::thread([&] {
    for (size_t i = 0;; ++i)
      if (!pipe.Put(Numbered(pipe, i, 16))) break;
    refused = true;
  })};
  char buffer[8];
  EXPECT_EQ(pipe.Read(buffer, 8), 8);
  pipe.Cancel();
  decoder.thread.join();
  EXPECT_TRUE(refused);
  EXPECT_EQ(pipe.Read(buffer, 8), -1);  // nothing more once cancelled
}

TEST(BlockPipeTest, TheDecoderCancellingReleasesAWaitingWriter) {
  BlockPipe pipe(16, 2, 0);
  Joined decoder{std::thread([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pipe.Cancel();
  })};
  char buffer[8];
  EXPECT_EQ(pipe.Read(buffer, 8), -1);
}

TEST(BlockPipeTest, AWaitingWriterTellsItsProgress) {
  // The writer's thread runs the window: it must report while the decoder is slow.
  BlockPipe pipe(16, 2, 1000);
  CountingProgress progress;
  pipe.SetWaiting(&progress, 5);
  Joined decoder{std::thread([&] {
    pipe.SetDone(400);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    pipe.Put(Numbered(pipe, 0, 16));
    pipe.Close(true);
  })};
  char buffer[16];
  EXPECT_EQ(pipe.Read(buffer, 16), 16);
  EXPECT_GE(progress.steps.load(), 3);
  EXPECT_EQ(progress.last, 400);
  EXPECT_EQ(pipe.Read(buffer, 16), 0);
}

}  // namespace
}  // namespace kx
