#include <windows.h>

#include <string>
#include <vector>

#include "platform/remove_tree.h"

namespace kx {

namespace {

struct Entry {
  std::string name;
  DWORD attributes;
};

// False when the directory cannot be listed (it is gone, or no directory).
bool ListEntries(const std::string& directory, std::vector<Entry>& entries) {
  WIN32_FIND_DATAA fd;
  const HANDLE h = FindFirstFileA((directory + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return false;
  do {
    const std::string name = fd.cFileName;
    if (name != "." && name != "..") entries.push_back({name, fd.dwFileAttributes});
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return true;
}

// A reparse point (a symbolic link, a junction, a mount point) is removed as
// the entry it is: RemoveDirectoryA and DeleteFileA act on the link itself.
bool RemoveEntry(const std::string& path, DWORD attributes) {
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (folder && !link) RemoveTreeContents(path);
  return folder ? RemoveDirectoryA(path.c_str()) != 0 : DeleteFileA(path.c_str()) != 0;
}

}  // namespace

bool RemoveTreeContents(const std::string& directory) {
  std::vector<Entry> entries;
  if (!ListEntries(directory, entries)) return false;
  bool empty = true;
  for (const Entry& e : entries)
    empty = RemoveEntry(directory + "\\" + e.name, e.attributes) && empty;
  return empty;
}

}  // namespace kx
