/*
 * Keeps the application's cursor choice in one variable and shows it at once with SetCursor.
 */
#include "framework/screen.h"

namespace kx {

namespace {
TCursor gScreenCursor = crDefault;
}

TCursor ScreenCursor() { return gScreenCursor; }

void SetScreenCursor(TCursor cursor) {
  gScreenCursor = cursor;
  ::SetCursor(CursorHandle(cursor));
}

HCURSOR CursorHandle(TCursor cursor) {
  switch (cursor) {
    case crHourGlass: return LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    case crHandPoint: return LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
    // Every other cursor gets the standard arrow.
    default: return LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  }
}

}  // namespace kx
