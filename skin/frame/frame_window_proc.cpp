#include "skin/frame/frame_window_proc.h"

#include "framework/screen_dpi.h"
#include "skin/frame/frame_globals.h"
#include "skin/frame/frame_hit_test.h"
#include "skin/frame/frame_layout.h"
#include "skin/frame/frame_mouse.h"
#include "skin/frame/frame_paint.h"
#include "skin/frame/frame_properties.h"
#include "skin/skin_properties.h"
#include "skin/subclass.h"

namespace kx {
namespace {

// What the frame leaves behind on WM_DESTROY, in this order. "MAXX", "MAXY"
// and "ICON" belong to whoever set them.
constexpr const char* kDestroyedProperties[] = {
    kPropFrameFlags, kPropFrameDraw, kPropFrameColor, kPropFrameId,
    kPropFrameBlock, kPropMinX,      kPropMinY};

// Shrinks the proposed window rectangle (the first rectangle in either form
// of the message) to the client area.
void ShrinkToClient(HWND window, LPARAM lParam) {
  auto* proposed = reinterpret_cast<RECT*>(lParam);
  if (proposed == nullptr) return;
  const FrameRect client = FrameClientRect(
      FrameRect{proposed->left, proposed->top, proposed->right, proposed->bottom},
      GetFrameFlags(window), WindowDpi(window));
  *proposed = RECT{client.left, client.top, client.right, client.bottom};
}

LRESULT LimitTrackingSize(HWND window, WPARAM wParam, LPARAM lParam) {
  if (lParam == 0) return CallOldWndProc(window, WM_GETMINMAXINFO, wParam, lParam);
  CallOldWndProc(window, WM_GETMINMAXINFO, wParam, lParam);
  auto& info = *reinterpret_cast<MINMAXINFO*>(lParam);
  const TrackingSizes proposed{info.ptMinTrackSize.x, info.ptMinTrackSize.y,
                               info.ptMaxTrackSize.x, info.ptMaxTrackSize.y};
  const TrackingSizes host{ReadIntProperty(window, kPropMinX), ReadIntProperty(window, kPropMinY),
                           ReadIntProperty(window, kPropMaxX), ReadIntProperty(window, kPropMaxY)};
  const TrackingSizes limits = LimitTracking(proposed, host, WindowDpi(window));
  info.ptMinTrackSize = POINT{limits.minWidth, limits.minHeight};
  info.ptMaxTrackSize = POINT{limits.maxWidth, limits.maxHeight};
  return 0;
}

void ForgetFrame(HWND window) {
  for (const char* name : kDestroyedProperties) ::RemovePropA(window, name);
  UnregisterScrollingCaption(window);
}

// The coordinates are signed: left of or above the primary screen they are
// negative. (windowsx.h would say this too, but it defines SubclassWindow.)
POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

LRESULT FrameWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCALCSIZE:
      // The frame is the whole non-client area, whatever native frame the
      // window's styles ask for: passed on, a caption or border of the
      // window's own would shrink the client area a second time, and the
      // frame would paint over less than the non-client area.
      if ((GetFrameFlags(window) & FrameNone) != 0) break;
      ShrinkToClient(window, lParam);
      return 0;
    case WM_NCHITTEST:
      return FrameHitTest(window, PointOf(lParam));
    case WM_NCPAINT:
      RedrawFrame(window);
      return 0;
    case WM_NCACTIVATE:
      // A frame without caption still changes its border colour.
      if ((GetFrameFlags(window) & FrameNone) == 0) PaintNonClient(window, wParam != 0);
      return TRUE;
    case WM_SETTEXT: {
      const LRESULT result = CallOldWndProc(window, msg, wParam, lParam);
      RedrawFrame(window);
      return result;
    }
    case WM_NCMOUSEMOVE:
    case WM_MOUSEMOVE:
      TrackCaptionHover(window);
      break;
    case WM_NCLBUTTONDOWN:
      StoreFrameHover(window, kCaptionNone);
      RecomputeFrame(window);
      break;
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP:
      ReleaseCaptionButton(window);
      break;
    case WM_NCLBUTTONDBLCLK:
    case WM_LBUTTONDBLCLK:
      DoubleClickCaption(window);
      return 0;
    case WM_SYSCOMMAND:
      // The keyboard menu (Alt, F10) would open a system menu the frame
      // does not draw.
      if (wParam == SC_KEYMENU) return 0;
      break;
    case WM_GETMINMAXINFO:
      return LimitTrackingSize(window, wParam, lParam);
    case WM_DESTROY:
      ForgetFrame(window);
      break;
    default:
      break;
  }
  return CallOldWndProc(window, msg, wParam, lParam);
}

}  // namespace kx
