// The test programs' own conversion between UTF-8 (their texts, their
// command lines as Python writes them, the reports) and the UTF-16 of the
// system, by the system's own code page conversion, apart from the
// program under test.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

inline std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
  return out;
}

inline std::string Utf8(const wchar_t* text, size_t length) {
  const int size = static_cast<int>(length);
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, size, &out[0], n, nullptr, nullptr);
  return out;
}

inline std::string Utf8(const std::wstring& text) { return Utf8(text.data(), text.size()); }

}  // namespace e2e
