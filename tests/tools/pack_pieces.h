// The independent pieces of a zstd or xz pack as a reader finds them:
// zstd's frames, xz's blocks, each with what it says of itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kx::test {

struct PackPiece {
  uint64_t contentSize = 0;
  bool sizesStated = false;  // the header states the size (zstd) or both sizes (xz)
  bool checked = false;      // the piece carries its own checksum
};

// Empty when the bytes are not such a pack.
std::vector<PackPiece> ZstdPieces(const std::string& pack);
std::vector<PackPiece> XzPieces(const std::string& pack);

}  // namespace kx::test
