/*
 * Wraps a native handle with one 64 KiB buffer used for reading or for writing. position_ is the
 * logical offset. bufferStart_, together with bufferFill_ or pendingWrite_, describes what the
 * buffer holds. nativePosition_ caches where the system handle stands (-1 when unknown), so
 * sequential calls skip seeks. Writes collect in the buffer and reach the system when it is full,
 * or on Seek, Size, Flush or Close; after a failed write, every later Write fails.
 */
#include "platform/file_io.h"

#include <algorithm>
#include <cstring>

#include "platform/native_file.h"

namespace kx {

namespace {
// Large enough to cut system calls by an order of magnitude under the
// 4096-byte windows of the payload code, small enough to stay in cache.
constexpr size_t kBufferSize = 64 * 1024;
}  // namespace

File::File(native::Handle* handle) : handle_(handle), buffer_(kBufferSize) {}
// Delegates to move assignment, which releases this object's own handle first and leaves other
// without one.
File::File(File&& other) noexcept { *this = std::move(other); }
File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // Flushes and closes any handle this object holds before taking other's, so it is not lost.
    Close();
    handle_ = other.handle_;
    other.handle_ = nullptr;
    buffer_ = std::move(other.buffer_);
    position_ = other.position_;
    bufferStart_ = other.bufferStart_;
    bufferFill_ = other.bufferFill_;
    pendingWrite_ = other.pendingWrite_;
    writeFailed_ = other.writeFailed_;
    nativePosition_ = other.nativePosition_;
  }
  return *this;
}
File::~File() { Close(); }

File File::OpenRead(const std::string& path, bool denyWrite) {
  native::Handle* h = native::OpenRead(path, denyWrite);
  return h ? File(h) : File();
}

File File::Create(const std::string& path) {
  native::Handle* h = native::Create(path);
  return h ? File(h) : File();
}

bool File::IsOpen() const { return handle_ != nullptr; }

bool File::FlushWrites() {
  if (pendingWrite_ == 0) return !writeFailed_;
  const bool ok = SeekNative(bufferStart_) &&
                  native::WriteAll(handle_, buffer_.data(),
                                   static_cast<int32_t>(pendingWrite_));
  // After a failed write the system position is unknown; -1 forces the next SeekNative to seek.
  nativePosition_ = ok ? bufferStart_ + static_cast<int64_t>(pendingWrite_) : -1;
  // The buffered bytes are dropped even on failure; writeFailed_ then makes later FlushWrites and
  // Write calls report failure.
  pendingWrite_ = 0;
  if (!ok) writeFailed_ = true;
  return ok;
}

bool File::SeekNative(int64_t offset) {
  // Sequential reads and writes find the system where they left it.
  if (nativePosition_ == offset) return true;
  nativePosition_ = native::SeekTo(handle_, offset) ? offset : -1;
  return nativePosition_ == offset;
}

int64_t File::Size() {
  if (!IsOpen()) return -1;
  if (!FlushWrites()) return -1;
  return native::Size(handle_);
}

int64_t File::Seek(int64_t offset, SeekOrigin origin) {
  if (!IsOpen()) return -1;
  int64_t base = 0;
  if (origin == SeekOrigin::Current) base = position_;
  if (origin == SeekOrigin::End) {
    base = Size();
    if (base < 0) return -1;
  }
  const int64_t target = base + offset;
  if (target < 0) return -1;
  // Pending bytes belong at bufferStart_, so they go out before the position moves; otherwise the
  // next Write would append them at the new offset.
  if (native::IsWritable(handle_) && !FlushWrites()) return -1;
  position_ = target;
  return position_;
}

bool File::FillReadBuffer() {
  bufferFill_ = 0;
  bufferStart_ = position_;
  if (!SeekNative(position_)) return false;
  const int32_t n = native::Read(handle_, buffer_.data(), kBufferSize);
  // After n bytes read at position_ the handle stands at position_ + n; 100 bytes read at 65536
  // leave it at 65636.
  nativePosition_ = n < 0 ? -1 : position_ + n;
  if (n < 0) return false;
  bufferFill_ = static_cast<size_t>(n);
  return true;
}

int32_t File::Read(void* out, int32_t count) {
  if (!IsOpen() || count < 0) return -1;
  auto* dst = static_cast<unsigned char*>(out);
  int32_t done = 0;
  while (done < count) {
    const bool inBuffer =
        position_ >= bufferStart_ && position_ < bufferStart_ + static_cast<int64_t>(bufferFill_);
    if (!inBuffer) {
      // A failure after some bytes returns the partial count; -1 comes back only when nothing was
      // read.
      if (!FillReadBuffer()) return done > 0 ? done : -1;
      if (bufferFill_ == 0) break;  // end of file
    }
    const size_t offset = static_cast<size_t>(position_ - bufferStart_);
    const size_t n = std::min(bufferFill_ - offset, static_cast<size_t>(count - done));
    std::memcpy(dst + done, buffer_.data() + offset, n);
    done += static_cast<int32_t>(n);
    position_ += static_cast<int64_t>(n);
  }
  return done;
}

bool File::Write(const void* data, int32_t count) {
  if (!IsOpen() || count < 0 || writeFailed_) return false;
  const auto* src = static_cast<const unsigned char*>(data);
  while (count > 0) {
    if (pendingWrite_ == 0) bufferStart_ = position_;
    // A full buffer is flushed before more is copied: a 100 KiB write fills 64 KiB, flushes it,
    // and keeps the last 36 KiB pending.
    if (pendingWrite_ == buffer_.size() && !FlushWrites()) return false;
    // The flush emptied the buffer, so it restarts at the current position.
    if (pendingWrite_ == 0) bufferStart_ = position_;
    const size_t n = std::min(buffer_.size() - pendingWrite_, static_cast<size_t>(count));
    std::memcpy(buffer_.data() + pendingWrite_, src, n);
    pendingWrite_ += n;
    position_ += static_cast<int64_t>(n);
    src += n;
    count -= static_cast<int32_t>(n);
  }
  // Reads of a file being written are not buffered; keep them honest.
  bufferFill_ = 0;
  return true;
}

bool File::Flush() { return IsOpen() && FlushWrites(); }

bool File::Close() {
  if (!IsOpen()) return true;
  bool ok = true;
  if (native::IsWritable(handle_)) ok = FlushWrites();
  // The handle is closed even when the flush failed, and either failure makes Close return false.
  ok = native::Close(handle_) && ok;
  handle_ = nullptr;
  return ok;
}

}  // namespace kx
