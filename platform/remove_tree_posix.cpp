#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/remove_tree.h"

namespace kx {

namespace {

// Empties the directory open at `fd`; every step is relative to an open
// directory and never follows a link, so nothing outside can be reached.
bool EmptyAt(int fd) {
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return false;
  }
  std::vector<std::string> names;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  bool empty = true;
  for (const std::string& name : names) {
    struct stat st;
    if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      empty = false;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      const int child = openat(dirfd(dir), name.c_str(),
                               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child >= 0) EmptyAt(child);
      empty = unlinkat(dirfd(dir), name.c_str(), AT_REMOVEDIR) == 0 && empty;
    } else {
      empty = unlinkat(dirfd(dir), name.c_str(), 0) == 0 && empty;
    }
  }
  closedir(dir);
  return empty;
}

}  // namespace

bool RemoveTreeContents(const std::string& directory) {
  const int fd = open(NativePath(directory).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  return fd >= 0 && EmptyAt(fd);
}

}  // namespace kx
