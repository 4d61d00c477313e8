// Where the builder's stages pour their bytes: tar writer -> gzip writer ->
// pack checker -> output file, one chunk at a time, so no stage holds a
// whole payload in memory.
#pragma once

#include <cstddef>

namespace kx::tools {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Raises kx::Error when the bytes cannot be taken.
  virtual void Write(const char* data, size_t size) = 0;
};

}  // namespace kx::tools
