/*
 * Converts text in the system ANSI code page to UTF-8 by way of UTF-16, falling back to
 * Windows-1252 when the conversion cannot be sized.
 */
#include <windows.h>

#include "platform/utf8.h"

namespace kx {

std::string AnsiToUtf8(std::string_view text) {
  if (text.empty()) return std::string();
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  if (n <= 0) return Windows1252ToUtf8(text);
  std::u16string wide(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, reinterpret_cast<wchar_t*>(&wide[0]), n);
  return Utf16ToUtf8(wide);
}

}  // namespace kx
