#include "platform/link_probe.h"

#include "platform/owned_handle_win32.h"
#include "platform/wide_path_win32.h"

namespace kx {

bool LinkProbe::IsLink(const std::string& path) const {
  WideString wide;
  if (!SystemPath(path, wide)) return false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The system resolves every link on the way when it opens the path; the
// handle then names the file itself ("\\?\C:\..."), case as stored.
std::string LinkProbe::FinalPath(const std::string& path) const {
  WideString wide;
  if (!SystemPath(path, wide)) return std::string();
  const HANDLE raw = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (raw == INVALID_HANDLE_VALUE) return std::string();
  const OwnedHandle file(raw);
  WideString final(512, L'\0');
  DWORD n = GetFinalPathNameByHandleW(file.get(), &final[0], static_cast<DWORD>(final.size()), 0);
  if (n >= final.size()) {
    final.resize(n + 1);
    n = GetFinalPathNameByHandleW(file.get(), &final[0], static_cast<DWORD>(final.size()), 0);
  }
  if (n == 0 || n >= final.size()) return std::string();
  final.resize(n);
  return Utf8Text(final);
}

const LinkProbe& SystemLinks() {
  static const LinkProbe probe;
  return probe;
}

}  // namespace kx
