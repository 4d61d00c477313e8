// How much room the volume holding a directory has left.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/error.h"

namespace kx {

struct VolumeSpace {
  std::string root;        // the volume's root ("C:\"), or where it is mounted
  int64_t freeBytes = -1;  // what this user may still write; -1 when unknown
};

// The volume holding `directory`, which exists.
VolumeSpace FreeSpaceOf(const std::string& directory);

// Raised before a write that the volume is known to have no room for: the
// user is told how much is needed and how much is free, not that a file
// could not be written.
class SpaceShort : public Error {
 public:
  SpaceShort(VolumeSpace volume, int64_t needed)
      : Error(std::to_string(needed) + " bytes needed on " + volume.root + ", " +
              std::to_string(volume.freeBytes) + " free"),
        volume_(std::move(volume)), needed_(needed) {}
  const VolumeSpace& volume() const { return volume_; }
  int64_t needed() const { return needed_; }

 private:
  VolumeSpace volume_;
  int64_t needed_;
};

}  // namespace kx
