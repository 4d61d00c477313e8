#include <windows.h>

#include "platform/file_io.h"
#include "platform/temp_dir.h"

namespace kx {

std::string CreateFreshTempDirectory(const std::string& prefix) {
  char tempPath[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathA(MAX_PATH, tempPath);
  if (n == 0 || n > MAX_PATH) throw Error(LastErrorText());
  char name[MAX_PATH + 1] = {};
  if (GetTempFileNameA(tempPath, prefix.c_str(), 0, name) == 0) throw Error(LastErrorText());
  const std::string path = name;
  DeleteFileA(path.c_str());
  // CreateDirectoryA fails when anything is already there: then it is not ours.
  if (!CreateDirectoryA(path.c_str(), nullptr)) return std::string();
  return path;
}

}  // namespace kx
