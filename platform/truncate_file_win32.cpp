#include <windows.h>

#include "platform/file_calls_win32.h"
#include "platform/held_retry_win32.h"
#include "platform/owned_handle_win32.h"
#include "platform/truncate_file.h"
#include "platform/wide_path_win32.h"

namespace kx {

bool TruncateFile(const std::string& path, int64_t size) {
  WideString name;
  if (!SystemPath(path, name)) return false;
  HANDLE raw = INVALID_HANDLE_VALUE;
  // Opening for writing is refused while another program holds the file
  // without sharing writes, as when it is replaced.
  RetryWhileHeld(name.c_str(), HeldTarget::File, [&] {
    raw = SystemFileCalls().createFile(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return raw != INVALID_HANDLE_VALUE;
  });
  if (raw == INVALID_HANDLE_VALUE) return false;
  const OwnedHandle h(raw);
  LARGE_INTEGER to;
  to.QuadPart = size;
  return SetFilePointerEx(h.get(), to, nullptr, FILE_BEGIN) && SetEndOfFile(h.get());
}

}  // namespace kx
