/*
 * Implements the pipe with one WaitLock guarding the row of filled places, the counters, the spare
 * blocks and the flags; each change under it is followed by WakeAll, so decoders waiting in
 * Reserve and the writer waiting in WaitForBlock both look again. Decoders take a block with
 * TakeEmpty, reserve a place, fill it with PutAt (or Put) and end with Close; the writer pulls
 * blocks through Read, which gives each emptied block back to the spare list.
 */
#include "archive/block_pipe.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kx {

// A capacity of zero would make Reserve wait forever, since any count of waiting places is at
// least zero.
BlockPipe::BlockPipe(size_t blockSize, size_t blocks, int64_t total)
    : blockSize_(blockSize), total_(total), capacity_(std::max<size_t>(blocks, 1)) {}

void BlockPipe::SetWaiting(TProgress* progress, uint32_t waitMs) {
  progress_ = progress;
  // At least one millisecond between progress reports while Read waits.
  waitMs_ = std::max<uint32_t>(waitMs, 1);
}

void BlockPipe::Cancel() {
  {
    WaitLock::Hold hold(lock_);
    cancelled_ = true;
  }
  lock_.WakeAll();
}

bool BlockPipe::cancelled() const {
  WaitLock::Hold hold(lock_);
  return cancelled_;
}

bool BlockPipe::refuses() const {
  WaitLock::Hold hold(lock_);
  return cancelled_ || closed_;
}

size_t BlockPipe::mostWaiting() const {
  WaitLock::Hold hold(lock_);
  return mostWaiting_;
}

void BlockPipe::SetDone(int64_t done) {
  int64_t was = done_.load();
  // Raises done_ only: at 500, SetDone(300) leaves it and SetDone(700) retries until it stores 700
  // or another thread stored more; the default doneAt of -1 never lowers it.
  while (was < done && !done_.compare_exchange_weak(was, done)) {
  }
}

void BlockPipe::SetCapacity(size_t blocks) {
  {
    WaitLock::Hold hold(lock_);
    capacity_ = std::max<size_t>(blocks, 1);
  }
  lock_.WakeAll();
}

Block BlockPipe::TakeEmpty(size_t size) {
  Block block;
  {
    WaitLock::Hold hold(lock_);
    if (!spare_.empty()) {
      block = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  // Resized outside the lock; a reused block keeps its storage, so one no larger than before
  // allocates nothing.
  block.resize(size);
  return block;
}

int64_t BlockPipe::Reserve() {
  WaitLock::Hold hold(lock_);
  // Counts places reserved and not yet read, filled or not: with capacity 4, nextRead_ 10 and
  // nextPlace_ 14, the next Reserve waits until the writer moves on to 11.
  while (!cancelled_ && !closed_ && static_cast<size_t>(nextPlace_ - nextRead_) >= capacity_)
    lock_.Wait(hold);
  if (cancelled_ || closed_) return -1;
  const int64_t place = nextPlace_++;
  mostWaiting_ = std::max(mostWaiting_, static_cast<size_t>(nextPlace_ - nextRead_));
  return place;
}

void BlockPipe::PutAt(int64_t place, Block block, int64_t doneAt) {
  {
    WaitLock::Hold hold(lock_);
    // The place stays unfilled, which no longer matters: WaitForBlock answers false once
    // cancelled.
    if (cancelled_) {
      spare_.push_back(std::move(block));
      return;
    }
    // Keyed by place, so a block filled out of order waits in the map until nextRead_ reaches it.
    row_[place] = Placed{std::move(block), doneAt};
  }
  lock_.WakeAll();
}

bool BlockPipe::Put(Block block, int64_t doneAt) {
  const int64_t place = Reserve();
  if (place < 0) return false;
  PutAt(place, std::move(block), doneAt);
  return true;
}

void BlockPipe::Close(bool whole) {
  {
    WaitLock::Hold hold(lock_);
    closed_ = true;
    whole_ = whole;
  }
  lock_.WakeAll();
}

bool BlockPipe::WaitForBlock() {
  WaitLock::Hold hold(lock_);
  for (;;) {
    if (cancelled_) return false;
    const auto next = row_.find(nextRead_);
    if (next != row_.end()) {
      // The block read through goes back for a decoder to fill again.
      if (current_.capacity() > 0) spare_.push_back(std::move(current_));
      current_ = std::move(next->second.block);
      SetDone(next->second.doneAt);
      row_.erase(next);
      ++nextRead_;
      currentPos_ = 0;
      // Released before waking, so a decoder freed in Reserve by the advanced nextRead_ can take
      // the lock at once.
      hold.Release();
      lock_.WakeAll();
      return true;
    }
    // Blocks already placed are still read after Close; only a missing next place ends the stream.
    if (closed_) return false;
    // When a spell passes without a wake, the progress is reported.
    if (!lock_.WaitFor(hold, waitMs_) && progress_) {
      // Never with the lock held: the report may run a round of messages.
      hold.Release();
      progress_->Step(Done(), Total());
      hold.Take();
    }
  }
}

int32_t BlockPipe::Read(void* buffer, int32_t count) {
  if (cancelled()) return -1;
  auto* out = static_cast<uint8_t*>(buffer);
  int32_t got = 0;
  while (got < count) {
    // An empty block (a frame that gives nothing) is passed over.
    if (currentPos_ == current_.size()) {
      if (!WaitForBlock()) break;
      continue;
    }
    const size_t n = std::min(current_.size() - currentPos_, static_cast<size_t>(count - got));
    std::memcpy(out + got, current_.data() + currentPos_, n);
    currentPos_ += n;
    got += static_cast<int32_t>(n);
  }
  if (got > 0) return got;
  WaitLock::Hold hold(lock_);
  // A whole stream ends only once every place reserved was read.
  return closed_ && whole_ && !cancelled_ && nextRead_ == nextPlace_ ? 0 : -1;
}

}  // namespace kx
