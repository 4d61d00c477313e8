#include "archive/block_pipe.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kx {

BlockPipe::BlockPipe(size_t blockSize, size_t blocks, int64_t total)
    : blockSize_(blockSize), capacity_(std::max<size_t>(blocks, 1)), total_(total) {}

void BlockPipe::SetWaiting(TProgress* progress, uint32_t waitMs) {
  progress_ = progress;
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

size_t BlockPipe::mostWaiting() const {
  WaitLock::Hold hold(lock_);
  return mostWaiting_;
}

Block BlockPipe::TakeEmpty() {
  Block block;
  {
    WaitLock::Hold hold(lock_);
    if (!spare_.empty()) {
      block = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  block.resize(blockSize_);
  return block;
}

bool BlockPipe::Put(Block block) {
  WaitLock::Hold hold(lock_);
  while (!cancelled_ && row_.size() >= capacity_) lock_.Wait(hold);
  if (cancelled_) return false;
  row_.push_back(std::move(block));
  mostWaiting_ = std::max(mostWaiting_, row_.size());
  hold.Release();
  lock_.WakeAll();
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
    if (!row_.empty()) {
      // The block read through goes back for the decoder to fill again.
      if (!current_.empty() || current_.capacity() > 0) spare_.push_back(std::move(current_));
      current_ = std::move(row_.front());
      row_.pop_front();
      currentPos_ = 0;
      hold.Release();
      lock_.WakeAll();
      return true;
    }
    if (closed_) return false;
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
    if (currentPos_ == current_.size() && !WaitForBlock()) break;
    const size_t n = std::min(current_.size() - currentPos_, static_cast<size_t>(count - got));
    std::memcpy(out + got, current_.data() + currentPos_, n);
    currentPos_ += n;
    got += static_cast<int32_t>(n);
  }
  if (got > 0) return got;
  WaitLock::Hold hold(lock_);
  return closed_ && whole_ && !cancelled_ ? 0 : -1;
}

}  // namespace kx
