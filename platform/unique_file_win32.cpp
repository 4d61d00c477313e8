#include <windows.h>

#include <cstdio>

#include "platform/unique_file.h"

namespace kx {

std::string CreateUniqueFile(const std::string& base) {
  // CREATE_NEW fails on a name that is taken, so a name the loop ends on is ours.
  DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%06lX", static_cast<unsigned long>(seed & 0xFFFFFF));
    const std::string name = base + suffix;
    const HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      return name;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return "";
    seed = seed * 1103515245u + 12345u;
  }
  return "";
}

}  // namespace kx
