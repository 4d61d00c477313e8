/*
 * Carries out what the mouse does on the caption buttons. Each entry point reads the cursor's
 * screen position, asks CaptionButtonAt which button lies there, and acts on the answer. The hover
 * lives in "WDRAW" through StoreFrameHover and GetFrameHover, and every change to it is followed
 * by a repaint or a frame recompute. Each entry point returns early under FrameNone or
 * FrameNoCaption.
 */
#include "skin/frame/frame_mouse.h"

#include "skin/frame/frame_globals.h"
#include "skin/frame/frame_hit_test.h"
#include "skin/frame/frame_layout.h"
#include "skin/frame/frame_paint.h"
#include "skin/frame/frame_properties.h"

namespace kx {
namespace {

// Same value as kCaptionHammer. It is passed as the callback's last argument.
constexpr int kHammerCode = 512;

bool CaptionOff(HWND window) { return (GetFrameFlags(window) & FrameCaptionOff) != 0; }

POINT CursorNow() {
  POINT p{};
  ::GetCursorPos(&p);
  return p;
}

// The system command does the work when the window handles its next message.
void PostMaximizeOrRestore(HWND window) {
  const WPARAM command = ::IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE;
  ::PostMessageW(window, WM_SYSCOMMAND, command, 0);
}

void ClearHoverAndRedraw(HWND window) {
  StoreFrameHover(window, kCaptionNone);
  RedrawFrame(window);
}

void RunHammerCallback(HWND window, int button) {
  const FrameHammerCallback& callback = HammerCallback();
  if (!callback) return;
  StoreFrameHover(window, kCaptionNone);
  RecomputeFrame(window);
  // Once a callback is installed, every release clears the hover and recomputes the frame. The
  // callback itself runs only for the hammer, and only while the window looks active.
  if ((button & kCaptionHammer) == 0 || !HasActiveLook(window)) return;
  callback(window, GetFrameId(window), kHammerCode);
}

}  // namespace

void TrackCaptionHover(HWND window) {
  if (CaptionOff(window)) return;
  const POINT cursor = CursorNow();
  RECT bounds{};
  ::GetWindowRect(window, &bounds);
  const int button = CaptionButtonAt(window, cursor);
  const int before = GetFrameHover(window);
  if (button != kCaptionNone) ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  if (button != before) {
    StoreFrameHover(window, button);
    RedrawFrame(window);
  }
  // Capture follows the hover read before this call, not the new one. So it is taken on the move
  // after a button lights, and released once the cursor leaves the window rectangle.
  if (::PtInRect(&bounds, cursor) && before != kCaptionNone) {
    ::SetCapture(window);
  } else {
    ::ReleaseCapture();
  }
}

void ReleaseCaptionButton(HWND window) {
  if (CaptionOff(window)) return;
  const int button = CaptionButtonAt(window, CursorNow());
  if ((button & kCaptionClose) != 0) ::PostMessageW(window, WM_CLOSE, 0, 0);
  if ((button & kCaptionMinimize) != 0) {
    ::ShowWindow(window, ::IsIconic(window) ? SW_RESTORE : SW_MINIMIZE);
    ClearHoverAndRedraw(window);
  }
  if ((button & kCaptionMaximize) != 0) {
    PostMaximizeOrRestore(window);
    ClearHoverAndRedraw(window);
  }
  RunHammerCallback(window, button);
}

void DoubleClickCaption(HWND window) {
  if (CaptionOff(window)) return;
  const POINT cursor = CursorNow();
  const int button = CaptionButtonAt(window, cursor);
  if (button == kCaptionIcon) {
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    return;
  }
  // Only free caption space goes on from here; any other button stops.
  if (button > kCaptionNone || FrameHitTest(window, cursor) != HTCAPTION) return;
  if ((GetFrameFlags(window) & FrameMaximize) == 0) return;
  StoreFrameHover(window, kCaptionNone);
  PostMaximizeOrRestore(window);
  RedrawFrame(window);
}

}  // namespace kx
