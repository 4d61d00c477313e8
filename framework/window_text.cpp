/*
 * Reads a window's text through the wide API, then narrows it to the framework's form.
 */
#include "framework/window_text.h"

namespace kx {

WideString WideWindowTextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return WideString();
  WideString text(static_cast<size_t>(length) + 1, L'\0');
  const int n = GetWindowTextW(window, &text[0], length + 1);
  // The buffer has room for the terminating null; the string then shrinks to the count actually
  // copied.
  text.resize(static_cast<size_t>(n > 0 ? n : 0));
  return text;
}

std::string WindowTextOf(HWND window) { return NarrowWindowText(WideWindowTextOf(window)); }

}  // namespace kx
