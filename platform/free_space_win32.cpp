#include <windows.h>

#include <vector>

#include "platform/free_space.h"
#include "platform/wide_path_win32.h"

namespace kx {

namespace {

// The root as a person writes it: a long path's "\\?\" form is for the system.
std::string Readable(WideString root) {
  if (root.rfind(L"\\\\?\\UNC\\", 0) == 0) return Utf8Text(L"\\\\" + root.substr(8));
  if (root.rfind(L"\\\\?\\", 0) == 0) return Utf8Text(root.substr(4));
  return Utf8Text(root);
}

}  // namespace

VolumeSpace FreeSpaceOf(const std::string& directory) {
  VolumeSpace space;
  WideString path;
  if (!SystemPath(directory + "\\", path)) return space;
  // The volume's root is never longer than the path that lies on it.
  std::vector<wchar_t> root(path.size() + 2);
  if (GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size())))
    space.root = Readable(root.data());
  // The space left to this user (quotas count), on the volume of the
  // directory itself, also where another volume is mounted in a folder.
  ULARGE_INTEGER available, total, free;
  if (GetDiskFreeSpaceExW(path.c_str(), &available, &total, &free))
    space.freeBytes = static_cast<int64_t>(available.QuadPart & 0x7FFFFFFFFFFFFFFFull);
  return space;
}

}  // namespace kx
