/*
 * Finds the POSIX volume holding a directory: MountPointOf climbs from the resolved path while the
 * device stays the same, and statvfs gives the space left.
 */
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <climits>
#include <cstdlib>

#include "platform/file_io.h"
#include "platform/free_space.h"

namespace kx {

namespace {

// The mount point: the highest folder above `path` on the same device.
std::string MountPointOf(const std::string& path) {
  char resolved[PATH_MAX];
  if (!realpath(path.c_str(), resolved)) return path;
  std::string at = resolved;
  struct stat st;
  if (stat(at.c_str(), &st) != 0) return at;
  // Example: /home/u/x on a device mounted at /home climbs to /home and stops, because / has
  // another st_dev.
  while (at != "/") {
    const size_t cut = at.rfind('/');
    const std::string parent = cut == 0 ? "/" : at.substr(0, cut);
    struct stat up;
    if (stat(parent.c_str(), &up) != 0 || up.st_dev != st.st_dev) break;
    at = parent;
  }
  return at;
}

}  // namespace

VolumeSpace FreeSpaceOf(const std::string& directory) {
  const std::string path = NativePath(directory);
  VolumeSpace space;
  space.root = MountPointOf(path);
  struct statvfs vfs;
  if (statvfs(path.c_str(), &vfs) == 0)
    space.freeBytes = static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
  return space;
}

}  // namespace kx
