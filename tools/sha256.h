// SHA-256 (FIPS 180-4) over a stream of bytes: the hash package managers
// check an installer download by.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/byte_sink.h"

namespace kx::tools {

class Sha256 : public ByteSink {
 public:
  Sha256();
  void Write(const char* data, size_t size) override;
  // The digest as 64 upper-case hexadecimal digits; ends the hash.
  std::string HexDigest();

 private:
  void Block(const unsigned char* block);

  std::array<uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_{};
  size_t pendingSize_ = 0;
  uint64_t totalBytes_ = 0;
};

// The file's SHA-256, as Sha256::HexDigest gives it. `path` is UTF-8, as
// the platform layer takes it (long and non-ASCII paths reach Windows
// whole). Raises kx::Error when the file cannot be read.
std::string Sha256OfFile(const std::string& path);

}  // namespace kx::tools
