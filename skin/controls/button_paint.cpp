/*
 * Draws the captions and push-button faces of the skinned controls. DrawSkinText measures the
 * wrapped caption with DT_CALCRECT, shifts it down by half the free height, and draws it once, or
 * twice as an emboss when disabled. PaintButtonFace picks outline, inside, lower shade and side
 * lines from the state through FaceColorsFor. It then frames the rectangle, fills the lower part
 * from the split row and adds the side lines.
 */
#include "skin/controls/button_paint.h"

#include "framework/gdi_handles.h"
#include "skin/controls/button_layout.h"
#include "skin/draw/hsv.h"
#include "skin/draw/skin_palette.h"
#include "skin/draw/system_color.h"

namespace kx {
namespace {

constexpr UINT kCaptionFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOCLIP;

UINT AlignmentFormat(int alignment) {
  switch (alignment) {
    case kCaptionRight: return DT_RIGHT;
    case kCaptionCenter: return DT_CENTER;
    default: return DT_LEFT;
  }
}

void DrawCaption(HDC dc, RECT rect, const WideString& text, UINT format, COLORREF color) {
  ::SetTextColor(dc, color);
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

struct FaceColors {
  Color outline;
  Color inside;
  std::optional<Color> lower;  // none: the inside is one colour
  bool sideLines;
};

FaceColors FaceColorsFor(TSkinState state, bool hot, std::optional<Color> color) {
  // Pressed wins over every other state, hot and disabled included, and never shows the custom
  // colour.
  if (state & kSkinPressed) return {clSkinBorder, clSkinFacePressed, std::nullopt, false};
  const bool disabled = (state & kSkinDisabled) != 0;
  if (hot) {
    if (disabled) return {clSkinBorder, clSkinFacePressed, std::nullopt, false};
    return {clSkinBorder, clSkinFaceHot, clSkinFaceHotShade, true};
  }
  if (disabled) return {clSkinBorderDisabled, clSkinFaceDisabled, std::nullopt, false};
  if (!color) return {clSkinBorder, clSkinWindow, clSkinFaceShade, true};
  const Color face = ResolveColor(*color);
  // The custom colour is resolved first, and its lower part is that colour passed through
  // AdjustBrightness with -30.
  return {clSkinBorder, face, AdjustBrightness(face, -30), true};
}

void VerticalLine(HDC dc, int x, int top, int bottom) {
  ::MoveToEx(dc, x, top, nullptr);
  ::LineTo(dc, x, bottom);  // the end point is left out
}

}  // namespace

void DrawSkinText(HDC dc, const RECT& rect, const WideString& text, int alignment, bool enabled) {
  ::SetBkMode(dc, TRANSPARENT);
  const UINT format = kCaptionFormat | AlignmentFormat(alignment);
  RECT measured = rect;
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
  RECT place = rect;
  ::OffsetRect(&place, 0, (rect.bottom - measured.bottom) / 2);  // truncates toward zero
  if (enabled) {
    DrawCaption(dc, place, text, format, ResolveColor(clSkinText));
    return;
  }
  RECT shadow = place;
  ::OffsetRect(&shadow, 1, 1);
  DrawCaption(dc, shadow, text, format, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  DrawCaption(dc, place, text, format, ResolveColor(clSkinTextDisabled));
}

void PaintButtonFace(HDC dc, const RECT& rect, TSkinState state, bool hot,
                     std::optional<Color> color) {
  const FaceColors colors = FaceColorsFor(state, hot, color);
  DrawFramedRect(dc, rect, colors.outline, colors.inside);
  RECT inner = rect;
  ::InflateRect(&inner, -1, -1);
  if (colors.lower) {
    // Example: inner top 1 and bottom 21 split at 22 x 55 / 100 = 12, so rows 12 to 20 take the
    // lower colour.
    const RECT lower{inner.left, FaceSplitRow(inner.top, inner.bottom), inner.right, inner.bottom};
    FillSolid(dc, lower, *colors.lower);
  }
  if (!colors.sideLines) return;
  // The pen outlives its selection: selected is declared after white, so it is undone first.
  OwnedPen white(::CreatePen(PS_SOLID, 1, ResolveColor(kFaceSideLine)));
  const ScopedSelect selected(dc, white.get());
  VerticalLine(dc, inner.left, inner.top, inner.bottom);
  VerticalLine(dc, inner.right - 1, inner.top, inner.bottom);
}

void DrawDottedFocus(HDC dc, const RECT& rect) { ::DrawFocusRect(dc, &rect); }

}  // namespace kx
