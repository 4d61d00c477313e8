/*
 * Turns a window's screen bounds and a screen point into the layout's FrameRect and FramePoint,
 * adds the window's frame properties and dpi, and leaves the geometry to the layout functions.
 */
#include "skin/frame/frame_hit_test.h"

#include "framework/screen_dpi.h"
#include "skin/frame/frame_layout.h"
#include "skin/frame/frame_properties.h"

namespace kx {
namespace {

FrameRect WindowBounds(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return FrameRect{r.left, r.top, r.right, r.bottom};
}

}  // namespace

int FrameHitTest(HWND window, POINT p) {
  return FrameHitTestAt(WindowBounds(window), FramePoint{p.x, p.y}, GetFrameFlags(window), WindowDpi(window));
}

int CaptionButtonAt(HWND window, POINT p) {
  CaptionButtonQuery query;
  query.flags = GetFrameFlags(window);
  query.icon = GetFrameIcon(window);
  // The hammer counts only when its flag is set and the window looks active.
  query.hammerShown = HasHammer(query.flags) && HasActiveLook(window);
  return CaptionButtonAtPoint(WindowBounds(window), FramePoint{p.x, p.y}, query, WindowDpi(window));
}

}  // namespace kx
