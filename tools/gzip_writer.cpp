#include "tools/gzip_writer.h"

#include <zlib.h>

#include <climits>

#include "platform/file_io.h"

namespace kx::tools {

namespace {
constexpr size_t kOutputChunk = 64 * 1024;
constexpr int kGzipWindowBits = 15 + 16;  // 32 KiB window, gzip wrapper
constexpr int kMemLevel = 8;
constexpr int kGzipOsUnix = 3;
}  // namespace

GzipWriter::GzipWriter(ByteSink& out, int level)
    : out_(out), z_(new z_stream_s{}), header_(new gz_header_s{}), buffer_(kOutputChunk) {
  if (deflateInit2(z_.get(), level, Z_DEFLATED, kGzipWindowBits, kMemLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK)
    throw Error("zlib could not start a gzip stream");
  // zlib names the system it was built for in the header (3 on Unix, 10 on
  // Windows); one fixed value makes both builders write the same bytes.
  header_->os = kGzipOsUnix;
  if (deflateSetHeader(z_.get(), header_.get()) != Z_OK) {
    deflateEnd(z_.get());  // no destructor runs for a constructor that throws
    throw Error("zlib refused the gzip header");
  }
}

GzipWriter::~GzipWriter() { deflateEnd(z_.get()); }

void GzipWriter::Deflate(int flush) {
  for (;;) {
    z_->next_out = reinterpret_cast<Bytef*>(buffer_.data());
    z_->avail_out = static_cast<uInt>(buffer_.size());
    const int rc = deflate(z_.get(), flush);
    if (rc == Z_STREAM_ERROR) throw Error("zlib failed while compressing");
    out_.Write(buffer_.data(), buffer_.size() - z_->avail_out);
    // deflate is done with the input once it leaves output space unused.
    if (flush == Z_FINISH ? rc == Z_STREAM_END : z_->avail_out != 0) return;
  }
}

void GzipWriter::Write(const char* data, size_t size) {
  while (size > 0) {
    const size_t n = size < UINT_MAX ? size : UINT_MAX;
    z_->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z_->avail_in = static_cast<uInt>(n);
    Deflate(Z_NO_FLUSH);
    data += n;
    size -= n;
  }
}

void GzipWriter::Finish() {
  z_->next_in = nullptr;
  z_->avail_in = 0;
  Deflate(Z_FINISH);
}

}  // namespace kx::tools
