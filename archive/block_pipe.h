// A bounded row of blocks between two threads: a decoder fills blocks and
// hands them on, a writer reads them as a byte stream. The decoder waits
// while the row is full, so memory stays at a few blocks whatever the
// stream's length; the writer waits while it is empty, but only for short
// spells, telling its progress in between, so a window on the writer's
// thread keeps answering while the decoder is slow. Either side can stop
// the other: the writer by cancelling, the decoder by closing with a failure.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "archive/byte_source.h"
#include "archive/progress.h"
#include "platform/wait_lock.h"

namespace kx {

using Block = std::vector<uint8_t>;

class BlockPipe : public ByteSource {
 public:
  // At most `blocks` blocks of `blockSize` bytes wait in the row; `total`
  // is what Total() answers (the compressed bytes the decoder will read).
  BlockPipe(size_t blockSize, size_t blocks, int64_t total);

  // --- the writer's side ---
  // Bytes read (fewer only at the end), 0 at the end of a whole stream, -1
  // when the decoder closed with a failure or the pipe was cancelled.
  int32_t Read(void* buffer, int32_t count) override;
  int64_t Done() const override { return done_.load(); }
  int64_t Total() const override { return total_; }
  // While Read waits, `progress` is told Done() of Total() every `waitMs`.
  void SetWaiting(TProgress* progress, uint32_t waitMs);
  // Stops the decoder: its Put answers false from now on. Either side may call it.
  void Cancel();

  // --- the decoder's side ---
  // An empty block to fill, `blockSize` bytes long (a used one when there is).
  Block TakeEmpty();
  // Hands a filled block on (its size is what it holds), waiting for room;
  // false when the pipe was cancelled.
  bool Put(Block block);
  // The compressed bytes read so far.
  void SetDone(int64_t done) { done_.store(done); }
  // No more blocks: `whole` for a stream that ended as it should.
  void Close(bool whole);

  bool cancelled() const;
  size_t blockSize() const { return blockSize_; }
  // The most blocks that ever stood in the row at once.
  size_t mostWaiting() const;

 private:
  // Waits until a block is there or the stream is over; false at the end.
  bool WaitForBlock();

  const size_t blockSize_;
  const size_t capacity_;
  const int64_t total_;
  std::atomic<int64_t> done_{0};
  TProgress* progress_ = nullptr;
  uint32_t waitMs_ = 20;

  // Guards what follows; woken whenever it changes.
  mutable WaitLock lock_;
  std::deque<Block> row_;
  std::vector<Block> spare_;  // emptied blocks for the decoder to fill again
  size_t mostWaiting_ = 0;
  bool closed_ = false;
  bool whole_ = false;
  bool cancelled_ = false;

  // The block being read, with the writer alone.
  Block current_;
  size_t currentPos_ = 0;
};

}  // namespace kx
