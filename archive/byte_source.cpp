/*
 * Skipping for byte sources: the general way reads into a 16 KiB stack buffer and drops it; a file
 * moves its position instead, checked against the size taken when the source was made.
 */
#include "archive/byte_source.h"

#include <algorithm>

namespace kx {

bool ByteSource::Skip(int64_t count) {
  char buffer[16 * 1024];
  while (count > 0) {
    const int32_t n = Read(buffer, static_cast<int32_t>(std::min<int64_t>(count, sizeof buffer)));
    if (n <= 0) return false;
    count -= n;
  }
  return true;
}

bool FileSource::Skip(int64_t count) {
  // Too far: the file is left at its end, so later reads give nothing.
  if (count > size_ - file_.Position()) {
    file_.Seek(0, SeekOrigin::End);
    return false;
  }
  return file_.Seek(count, SeekOrigin::Current) >= 0;
}

bool FileSource::SeekTo(int64_t offset) {
  if (offset < 0 || offset >= size_) return false;
  return file_.Seek(offset, SeekOrigin::Begin) >= 0;
}

}  // namespace kx
