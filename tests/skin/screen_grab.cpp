/*
 * Redraws the window, its frame and its children, then drains the queue five times with 20 ms
 * pauses. It then copies the window's screen rectangle from the screen DC to the canvas origin.
 */
#include "tests/skin/screen_grab.h"

#include "framework/gdi_handles.h"

namespace kx::test {

void GrabScreen(HWND window, MemoryCanvas& picture) {
  ::RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  for (int i = 0; i < 5; ++i) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    ::Sleep(20);
  }
  RECT r{};
  ::GetWindowRect(window, &r);
  const WindowDC screen = WindowDC::Client(nullptr);
  ::BitBlt(picture.dc(), 0, 0, r.right - r.left, r.bottom - r.top, screen.get(), r.left, r.top,
           SRCCOPY);
}

}  // namespace kx::test
