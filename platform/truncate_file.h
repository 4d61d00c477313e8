// Shortening a file in place.
#pragma once

#include <cstdint>
#include <string>

namespace kx {

// Cuts the file at `path` to its first `size` bytes; false when it could not.
bool TruncateFile(const std::string& path, int64_t size);

}  // namespace kx
