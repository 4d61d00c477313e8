/*
 * Converts the program's UTF-8 into the wide strings the Windows W calls take and back again, with
 * utf8.cpp doing the coding. AsWide and AsUtf16 copy across the equal-sized unit types. SystemPath
 * rejects bad text and, from kLongPathFrom units on, makes the path absolute and gives it the
 * extended-length form. PlainSystemPath falls back to the 8.3 short name for calls without that
 * form. NarrowWindowText keeps Windows-1252 only when WideWindowText reads it back unchanged.
 */
#include "platform/wide_path_win32.h"

#include <vector>

#include "platform/long_path.h"
#include "platform/utf8.h"

namespace kx {

namespace {

WideString AsWide(std::u16string_view text) {
  return WideString(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

std::u16string AsUtf16(WideView text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

// The system's absolute form of a relative, drive-relative or root-relative
// path (it also takes "." and ".." away); the path as it is when it cannot.
std::u16string FullPath(const std::u16string& path) {
  const WideString wide = AsWide(path);
  std::vector<wchar_t> buffer(wide.size() + MAX_PATH);
  for (;;) {
    const DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(),
                                     nullptr);
    // On failure the path is returned unchanged, so the extended form is built from it as given.
    if (n == 0) return path;
    if (n < buffer.size()) return AsUtf16(WideView(buffer.data(), n));
    // When the buffer is too small the call returns the size needed, terminator included. The loop
    // grows to that size and asks again.
    buffer.resize(n);
  }
}

}  // namespace

bool SystemPath(const std::string& path, WideString& out) {
  std::u16string utf16;
  // A NUL inside the path would end it early at the system call, so it is refused with the same
  // error as bad UTF-8.
  if (!Utf8ToUtf16(path, utf16) || utf16.find(u'\0') != std::u16string::npos) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  // Below the limit the path passes as it is, relative paths included.
  if (utf16.size() < kLongPathFrom) {
    out = AsWide(utf16);
    return true;
  }
  if (!IsAbsolutePath(utf16)) utf16 = FullPath(utf16);
  out = AsWide(ExtendedLengthPath(utf16));
  return true;
}

WideString PlainSystemPath(const std::string& path) {
  WideString plain, name;
  if (!SystemPath(path, name)) return plain;
  plain = WideText(path);
  if (plain.size() < MAX_PATH - 2) return plain;
  std::vector<wchar_t> buffer(name.size() + 1);
  const DWORD n = GetShortPathNameW(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  // A result that does not fit the buffer, sized by the long name, counts as failure, and the
  // plain path is kept.
  if (n == 0 || n >= buffer.size()) return plain;
  WideString shortName(buffer.data(), n);
  // A name given in the "\\?\" form comes back in it, and the calls served here cannot take that
  // prefix.
  if (shortName.compare(0, 4, L"\\\\?\\") == 0) shortName.erase(0, 4);
  return shortName.size() < MAX_PATH - 2 ? shortName : plain;
}

WideString WideText(std::string_view utf8) {
  std::u16string utf16;
  return Utf8ToUtf16(utf8, utf16) ? AsWide(utf16) : WideString();
}

std::string Utf8Text(WideView wide) { return Utf16ToUtf8(AsUtf16(wide)); }

WideString WideWindowText(std::string_view text) { return AsWide(WindowTextUtf16(text)); }

std::string NarrowWindowText(WideView text) {
  constexpr UINT kWindows1252 = 1252;
  const int size = static_cast<int>(text.size());
  BOOL lossy = FALSE;
  const int n = WideCharToMultiByte(kWindows1252, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, nullptr,
                                    &lossy);
  if (n > 0 && !lossy) {
    std::string narrow(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(kWindows1252, WC_NO_BEST_FIT_CHARS, text.data(), size, narrow.data(), n, nullptr,
                        &lossy);
    // Letters that happen to spell UTF-8 would read back as other letters.
    if (!lossy && WideWindowText(narrow) == text) return narrow;
  }
  // For example "Ã©" narrows to C3 A9, which reads back as "é", so it is returned as UTF-8
  // instead.
  return Utf8Text(text);
}

}  // namespace kx
