#include "skin/subclass.h"

#include "skin/skin_properties.h"

namespace kx {

void SubclassWindow(HWND window, WNDPROC procedure) {
  if (::GetPropA(window, kPropOldWndProc) != nullptr) return;
  const LONG_PTR previous =
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
  if (previous == 0) return;  // not our window (or no window): nothing was replaced
  if (!::SetPropA(window, kPropOldWndProc, reinterpret_cast<HANDLE>(previous))) {
    // Without the property nobody could give the window its procedure back.
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, previous);
  }
}

void UnsubclassWindow(HWND window) {
  const WNDPROC old = GetOldWndProc(window);
  if (old == nullptr) return;
  ::RemovePropA(window, kPropOldWndProc);
  ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
}

WNDPROC GetOldWndProc(HWND window) {
  return reinterpret_cast<WNDPROC>(::GetPropA(window, kPropOldWndProc));
}

LRESULT CallOldWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  const WNDPROC old = GetOldWndProc(window);
  if (old == nullptr) return ::DefWindowProcW(window, msg, wParam, lParam);
  return ::CallWindowProcW(old, window, msg, wParam, lParam);
}

}  // namespace kx
