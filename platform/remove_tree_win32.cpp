#include <windows.h>

#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/remove_tree.h"
#include "platform/wide_path_win32.h"

namespace kx {

namespace {

struct Entry {
  std::string name;
  DWORD attributes;
};

// False when the directory cannot be listed (it is gone, or no directory).
bool ListEntries(const std::string& directory, std::vector<Entry>& entries) {
  WideString pattern;
  if (!SystemPath(directory + "\\*", pattern)) return false;
  WIN32_FIND_DATAW fd;
  const HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return false;
  do {
    const std::string name = Utf8Text(fd.cFileName);
    if (name != "." && name != "..") entries.push_back({name, fd.dwFileAttributes});
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return true;
}

// A reparse point (a symbolic link, a junction, a mount point) is removed as
// the entry it is: removing a directory or deleting a file acts on the link
// itself. The file layer's calls wait out another program's brief hold.
bool RemoveEntry(const std::string& path, DWORD attributes) {
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (folder && !link) RemoveTreeContents(path);
  return folder ? RemoveEmptyDirectory(path) : RemoveFile(path);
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
