// A bounded row of blocks between threads: decoders fill blocks and hand
// them on, a writer reads them as one byte stream, in order. A place in the
// row is reserved before its block is made, and a decoder waits while every
// place is taken, so memory stays at a few blocks whatever the stream's
// length. Places are numbered: several decoders may fill theirs out of
// order, and the writer still reads the blocks in the order of their places.
// The writer waits while its next block is not there, but only for short
// spells, telling its progress in between, so a window on the writer's
// thread keeps answering while the decoders are slow. Either side can stop
// the other: the writer by cancelling, a decoder by closing with a failure.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "archive/byte_source.h"
#include "archive/progress.h"
#include "platform/wait_lock.h"

namespace kx {

using Block = std::vector<uint8_t>;

class BlockPipe : public ByteSource {
 public:
  // At most `blocks` places are taken at once (blocks of `blockSize` bytes
  // unless a decoder asks for others); `total` is what Total() answers (the
  // compressed bytes the decoders will read).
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

  // --- the decoders' side ---
  // An empty block to fill, `blockSize` or `size` bytes long (a used one
  // when there is).
  Block TakeEmpty() { return TakeEmpty(blockSize_); }
  Block TakeEmpty(size_t size);
  // Hands a filled block on (its size is what it holds) in the next place,
  // waiting for room, as PutAt; false when the pipe was cancelled or closed.
  bool Put(Block block, int64_t doneAt = -1);
  // The next place, waiting for room: its number, or -1 once the pipe was
  // cancelled or closed. Every place reserved is then filled with PutAt.
  int64_t Reserve();
  // Fills place `place` with `block`; once the writer reaches it, Done()
  // is at least `doneAt`. A cancelled pipe drops the block.
  void PutAt(int64_t place, Block block, int64_t doneAt = -1);
  // The compressed bytes read so far; Done() never goes back.
  void SetDone(int64_t done);
  // How many places may be taken at once from now on (at least one).
  void SetCapacity(size_t blocks);
  // No more blocks: `whole` for a stream that ended as it should, every
  // place reserved filled.
  void Close(bool whole);

  bool cancelled() const;
  // Cancelled, or closed: a Put now would be refused.
  bool refuses() const;
  size_t blockSize() const { return blockSize_; }
  // The most places that were ever taken at once.
  size_t mostWaiting() const;

 private:
  // Waits until a block is there or the stream is over; false at the end.
  bool WaitForBlock();

  const size_t blockSize_;
  const int64_t total_;
  std::atomic<int64_t> done_{0};
  TProgress* progress_ = nullptr;
  uint32_t waitMs_ = 20;

  struct Placed {
    Block block;
    int64_t doneAt;
  };

  // Guards what follows; woken whenever it changes.
  mutable WaitLock lock_;
  size_t capacity_;
  std::map<int64_t, Placed> row_;  // filled places, by number
  int64_t nextPlace_ = 0;          // the next place to reserve
  int64_t nextRead_ = 0;           // the place the writer reads next
  std::vector<Block> spare_;  // emptied blocks for the decoders to fill again
  size_t mostWaiting_ = 0;
  bool closed_ = false;
  bool whole_ = false;
  bool cancelled_ = false;

  // The block being read, with the writer alone.
  Block current_;
  size_t currentPos_ = 0;
};

}  // namespace kx
