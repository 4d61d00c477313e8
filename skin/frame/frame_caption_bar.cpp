// The caption bar's part of the frame's picture: gradients, colour tile and
// the window text.
#include "skin/frame/frame_paint.h"

#include "framework/gdi_handles.h"
#include "skin/frame/frame_globals.h"
#include "skin/frame/frame_layout.h"
#include "skin/frame/frame_palette.h"
#include "skin/frame/frame_properties.h"
#include "skin/draw/gradient_fill.h"
#include "skin/draw/hsv.h"
#include "skin/draw/skin_palette.h"
#include "skin/draw/system_color.h"

namespace kx {
namespace {

constexpr int kTileWidth = 21;
constexpr int kTextClipLeft = 4;

const CaptionColors& CaptionScheme(bool active, bool dark) {
  if (dark) return clSkinCaptionDark;
  return active ? clSkinCaptionActive : clSkinCaptionInactive;
}

void FillAt(HDC dc, int left, int top, int right, int bottom, Color c) {
  FillSolid(dc, RECT{left, top, right, bottom}, c);
}

// The host's colour at the left end of the button area: upper rows as given,
// lower rows darker.
void PaintColorTile(HWND window, HDC dc, const RECT& q, int flags) {
  const int tileColor = GetFrameColor(window);
  if (tileColor == kNoFrameColor) return;
  const Color upper = ResolveColor(static_cast<Color>(tileColor));
  const int width = q.right - q.left;
  const int s = q.left + (width - 1) - CaptionButtonsWidth(window, flags);
  FillAt(dc, s, q.top + 1, s + kTileWidth, q.top + 11, upper);
  FillAt(dc, s, q.top + 11, s + kTileWidth, q.top + 20, AdjustBrightness(upper, -20));
}

}  // namespace

void PaintCaptionBar(HWND window, HDC dc, const RECT& q, int flags, bool active, bool dark) {
  if ((flags & FrameCaptionOff) != 0) return;
  const CaptionColors& c = CaptionScheme(active, dark);
  const int l = q.left;
  const int t = q.top;
  const int r = q.right;
  FillAt(dc, l + 1, t + 1, r - 1, q.bottom - 1, c[1]);
  GradientFill(dc, RECT{l + 1, t + 1, r - 1, t + 10}, kGradientFromTop, c[0], c[1], 9);
  GradientFill(dc, RECT{l + 1, t + 10, r - 1, t + 15}, kGradientFromTop, c[2], c[3], 5);
  GradientFill(dc, RECT{l + 1, t + 15, r - 1, t + 20}, kGradientFromTop, c[3], c[4], 5);
  for (int column : {l + 1, l + 2, r - 3, r - 2}) {
    FillAt(dc, column, t + 10, column + 1, t + 20, c[1]);
  }
  PaintColorTile(window, dc, q, flags);
}

int CaptionButtonsWidth(HWND, int flags) {
  return CaptionButtonsWidthFor(flags, FrameBitmap(CaptionBitmap::RestoreEnabled).Width());
}

void DrawCaptionText(HWND window, HDC dc, const std::string& text, RECT c, bool active,
                     int flags) {
  if ((flags & FrameCaptionOff) != 0) return;
  const int length = static_cast<int>(text.size());
  SIZE extent{};
  ::GetTextExtentPoint32A(dc, text.c_str(), length, &extent);
  if (extent.cx > c.right && IsScrollingCaption(window)) {
    c.left = ScrolledCaptionLeft(c.left, c.right, extent.cx, CaptionScrollOffset());
  }
  const SavedDC saved(dc);  // the clipping goes with it
  ::IntersectClipRect(dc, kTextClipLeft, c.top, c.right, c.bottom);
  const bool lit = active || (flags & FrameAlwaysActive) != 0;
  ::SetTextColor(dc, lit ? clSkinCaptionText : clSkinCaptionTextInactive);
  ::DrawTextA(dc, text.c_str(), length, &c, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
}

}  // namespace kx
