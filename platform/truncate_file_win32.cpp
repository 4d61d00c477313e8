#include <windows.h>

#include <memory>
#include <type_traits>

#include "platform/truncate_file.h"

namespace kx {

namespace {

struct HandleCloser {
  void operator()(HANDLE h) const { CloseHandle(h); }
};
using OwnedHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

}  // namespace

bool TruncateFile(const std::string& path, int64_t size) {
  const HANDLE raw = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (raw == INVALID_HANDLE_VALUE) return false;
  const OwnedHandle h(raw);
  LARGE_INTEGER to;
  to.QuadPart = size;
  return SetFilePointerEx(h.get(), to, nullptr, FILE_BEGIN) && SetEndOfFile(h.get());
}

}  // namespace kx
