// A stream of bytes read front to back: a file, or a pack decoded while it is
// read. The tar reader takes one, so an archive can be extracted without
// first being stored whole.
#pragma once

#include <cstdint>

#include "platform/file_io.h"

namespace kx {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Bytes read into `buffer` (fewer only at the end), 0 at the end, or -1
  // when the source failed.
  virtual int32_t Read(void* buffer, int32_t count) = 0;
  // Passes over `count` bytes; false when fewer were left.
  virtual bool Skip(int64_t count);
  // Moves to `offset` from the start; false when the source cannot go there.
  virtual bool SeekTo(int64_t offset) { (void)offset; return false; }
  // How far the source has come of `Total()`, in its own units (a decoded
  // pack counts its compressed bytes), for progress reports.
  virtual int64_t Done() const = 0;
  virtual int64_t Total() const = 0;
};

// A file already open for reading.
class FileSource : public ByteSource {
 public:
  explicit FileSource(File& file) : file_(file), size_(file.Size()) {}

  int32_t Read(void* buffer, int32_t count) override { return file_.Read(buffer, count); }
  bool Skip(int64_t count) override;
  bool SeekTo(int64_t offset) override;
  int64_t Done() const override { return file_.Position(); }
  int64_t Total() const override { return size_; }

 private:
  File& file_;
  int64_t size_;
};

}  // namespace kx
