#include <windows.h>

#include "platform/digits.h"
#include "platform/file_calls_win32.h"
#include "platform/unique_file.h"
#include "platform/wide_path_win32.h"

namespace kx {

std::string CreateUniqueFile(const std::string& base) {
  // CREATE_NEW fails on a name that is taken, so a name the loop ends on is ours.
  DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string name = base + Digits(seed & 0xFFFFFF, 6, 16);
    WideString wide;
    if (!SystemPath(name, wide)) return "";
    const HANDLE h = SystemFileCalls().createFile(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      return name;
    }
    // A name being deleted by someone else is as taken as one that stands.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ACCESS_DENIED) return "";
    seed = seed * 1103515245u + 12345u;
  }
  return "";
}

}  // namespace kx
