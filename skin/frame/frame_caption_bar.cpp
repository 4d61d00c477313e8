// The caption bar's part of the frame's picture: gradients, colour tile and
// the window text.
#include "skin/frame/frame_paint.h"

#include "framework/gdi_handles.h"
#include "framework/screen_dpi.h"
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

// Design pixels, scaled by the window's dpi where they are used.
constexpr int kTileWidth = 21;
constexpr int kTextClipLeft = 4;

// The dark scheme wins over the active state.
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
  // There is no tile without a frame colour, and the colour may be a system colour reference,
  // which is resolved.
  const int tileColor = GetFrameColor(window);
  if (tileColor == kNoFrameColor) return;
  const int dpi = WindowDpi(window);
  const auto z = [dpi](int design) { return ScaleToDpi(design, dpi); };
  const Color upper = ResolveColor(static_cast<Color>(tileColor));
  const int width = q.right - q.left;
  // The tile's left edge is the right end of the bar, less one pixel and the width of the caption
  // buttons.
  const int s = q.left + (width - 1) - CaptionButtonsWidth(window, flags);
  FillAt(dc, s, q.top + 1, s + z(kTileWidth), q.top + z(11), upper);
  // The lower rows drop the HSV value by 20/255, but a grey other than black comes back unchanged,
  // so both halves then match.
  FillAt(dc, s, q.top + z(11), s + z(kTileWidth), q.top + z(20), AdjustBrightness(upper, -20));
}

}  // namespace

void PaintCaptionBar(HWND window, HDC dc, const RECT& q, int flags, bool active, bool dark) {
  if ((flags & FrameCaptionOff) != 0) return;
  const CaptionColors& c = CaptionScheme(active, dark);
  const int dpi = WindowDpi(window);
  const auto z = [dpi](int design) { return ScaleToDpi(design, dpi); };
  const int l = q.left;
  const int t = q.top;
  const int r = q.right;
  // The one-pixel outline stays one pixel; the bands and side strips scale.
  FillAt(dc, l + 1, t + 1, r - 1, q.bottom - 1, c[1]);
  // Each band's step count equals its height in pixel rows, so every row takes its own blend
  // colour, and rows below t + z(20) keep the plain c[1] fill painted first.
  GradientFill(dc, RECT{l + 1, t + 1, r - 1, t + z(10)}, kGradientFromTop, c[0], c[1], z(10) - 1);
  // The middle and bottom bands share c[3], so the colour runs on across their seam.
  GradientFill(dc, RECT{l + 1, t + z(10), r - 1, t + z(15)}, kGradientFromTop, c[2], c[3], z(15) - z(10));
  GradientFill(dc, RECT{l + 1, t + z(15), r - 1, t + z(20)}, kGradientFromTop, c[3], c[4], z(20) - z(15));
  const int strip = z(2);
  // Painted after the gradients so the side strips cover their ends in flat c[1].
  FillAt(dc, l + 1, t + z(10), l + 1 + strip, t + z(20), c[1]);
  FillAt(dc, r - 1 - strip, t + z(10), r - 1, t + z(20), c[1]);
  // Painted last, so the tile sits on top of the bands.
  PaintColorTile(window, dc, q, flags);
}

int CaptionButtonsWidth(HWND window, int flags) {
  const int dpi = WindowDpi(window);
  // The button width comes from the enabled restore bitmap at this dpi.
  return CaptionButtonsWidthFor(flags, FrameBitmap(CaptionBitmap::RestoreEnabled, dpi).Width(), dpi);
}

void DrawCaptionText(HWND window, HDC dc, const WideString& text, RECT c, bool active,
                     int flags) {
  if ((flags & FrameCaptionOff) != 0) return;
  const int length = static_cast<int>(text.size());
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, text.c_str(), length, &extent);
  // The left edge moves with the shared scroll offset only when the text overruns and the window
  // is registered.
  if (extent.cx > c.right && IsScrollingCaption(window)) {
    c.left = ScrolledCaptionLeft(c.left, c.right, extent.cx, CaptionScrollOffset());
  }
  const SavedDC saved(dc);  // the clipping goes with it
  ::IntersectClipRect(dc, ScaleToDpi(kTextClipLeft, WindowDpi(window)), c.top, c.right, c.bottom);
  // The always-active flag keeps the text in its active colour even in an inactive window.
  const bool lit = active || (flags & FrameAlwaysActive) != 0;
  ::SetTextColor(dc, lit ? clSkinCaptionText : clSkinCaptionTextInactive);
  ::DrawTextW(dc, text.c_str(), length, &c, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
}

}  // namespace kx
