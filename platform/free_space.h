// How much room the volume holding a directory has left.
#pragma once

#include <cstdint>
#include <string>

namespace kx {

struct VolumeSpace {
  std::string root;        // the volume's root ("C:\"), or where it is mounted
  int64_t freeBytes = -1;  // what this user may still write; -1 when unknown
};

// The volume holding `directory`, which exists.
VolumeSpace FreeSpaceOf(const std::string& directory);

}  // namespace kx
