#include <windows.h>

#include "platform/free_space.h"

namespace kx {

VolumeSpace FreeSpaceOf(const std::string& directory) {
  VolumeSpace space;
  char root[MAX_PATH + 1];
  if (GetVolumePathNameA(directory.c_str(), root, sizeof root)) space.root = root;
  // The space left to this user (quotas count), on the volume of the
  // directory itself, also where another volume is mounted in a folder.
  ULARGE_INTEGER available, total, free;
  if (GetDiskFreeSpaceExA((directory + "\\").c_str(), &available, &total, &free))
    space.freeBytes = static_cast<int64_t>(available.QuadPart & 0x7FFFFFFFFFFFFFFFull);
  return space;
}

}  // namespace kx
