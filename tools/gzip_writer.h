// Gzip compression as a ByteSink stage, through zlib's deflate. The gzip
// header zlib writes carries no file name and a zero time stamp, so the same
// input always gives the same bytes.
#pragma once

#include <memory>
#include <vector>

#include "tools/byte_sink.h"

struct z_stream_s;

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
  std::vector<char> buffer_;
};

}  // namespace kx::tools
