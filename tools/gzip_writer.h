// Gzip compression as a ByteSink stage, through zlib's deflate. The gzip
// header carries no file name, a zero time stamp and a fixed system byte, so
// the same input always gives the same bytes, whichever system builds it.
#pragma once

#include <memory>
#include <vector>

#include "tools/byte_sink.h"

struct z_stream_s;
struct gz_header_s;

namespace kx::tools {

class GzipWriter : public ByteSink {
 public:
  // `level` 1 to 9; -1 is zlib's default (6).
  explicit GzipWriter(ByteSink& out, int level = -1);
  ~GzipWriter() override;
  GzipWriter(const GzipWriter&) = delete;
  GzipWriter& operator=(const GzipWriter&) = delete;

  void Write(const char* data, size_t size) override;
  // Flushes the rest of the stream and its trailer; call once, at the end.
  void Finish();

 private:
  void Deflate(int flush);

  ByteSink& out_;
  std::unique_ptr<z_stream_s> z_;
  std::unique_ptr<gz_header_s> header_;  // zlib reads it when the stream starts
  std::vector<char> buffer_;
};

}  // namespace kx::tools
