/*
 * Paints a skinned push button and handles its mouse presses. HandleMessage lets the bit-button
 * base record the press, then takes the focus and repaints on a left-button down or double-click,
 * returning true so the native procedure never sees them. Paint draws the face by state and hover,
 * an optional double focus ring, the glyph where PlaceGlyph puts it, and the caption in the space
 * the ring and glyph leave.
 */
#include "skin/controls/skin_button.h"

#include <optional>
#include <string>

#include "framework/gdi_handles.h"
#include "skin/controls/button_layout.h"
#include "skin/controls/button_paint.h"
#include "skin/controls/button_properties.h"
#include "skin/draw/edge_lines.h"
#include "skin/draw/skin_palette.h"
#include "skin/skin_properties.h"
#include "skin/skin_trace.h"

namespace kx {
namespace {

constexpr LONG kDefaultPushButton = 1;  // BS_DEFPUSHBUTTON
constexpr int kCaptionInset = 4;

// A copy of r pulled in by `by` on every side; e.g. {0,0,100,30} shrunk by 2 gives {2,2,98,28}.
RECT Shrunk(const RECT& r, int by) {
  RECT out = r;
  ::InflateRect(&out, -by, -by);
  return out;
}

}  // namespace

TSkinButton::TSkinButton(HWND window) : TSkinBitButton(window) {
  TraceScope trace("TSkinButton.Create");
}

TSkinButton::~TSkinButton() { TraceScope trace("TSkinButton.Destroy"); }

bool TSkinButton::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  const bool handled = TSkinBitButton::HandleMessage(msg, wParam, lParam, result);
  // Any other message keeps the base's answer.
  if (msg != WM_LBUTTONDOWN && msg != WM_LBUTTONDBLCLK) return handled;
  ::SetFocus(Handle());
  Invalidate();
  return true;
}

// A disabled button never shows the ring; otherwise a focused button or a default push button
// (type from the low four style bits) shows it, unless kPropFocusEdge is non-zero.
bool TSkinButton::ShowsFocusRing() const {
  if (State() & kSkinDisabled) return false;
  const LONG type = ::GetWindowLongW(Handle(), GWL_STYLE) & 0xF;
  if (!(State() & kSkinFocused) && type != kDefaultPushButton) return false;
  return IntProperty(Handle(), kPropFocusEdge) == 0;
}

void TSkinButton::PaintFocusRing(HDC dc, const RECT& rect) const {
  // Two one-pixel outlines, one and two pixels inside the rectangle; the pen stays selected only
  // while the guards live.
  OwnedPen pen(::CreatePen(PS_SOLID, 1, 0));
  const ScopedSelect selected(dc, pen.get());
  DrawEdges(dc, Shrunk(rect, 1), clSkinButtonEdges);
  DrawEdges(dc, Shrunk(rect, 2), clSkinButtonEdges);
}

bool TSkinButton::Paint(TCanvas& canvas, const RECT& rect) {
  const HDC dc = canvas.Handle();
  const SavedDC saved(dc);
  const bool hasFocus = ::GetFocus() == Handle();
  const bool enabled = !(State() & kSkinDisabled);
  const ScopedSelect font(dc, FontHandle());
  std::optional<Color> color;
  // A zero colour property leaves the colour empty, so the face is painted in its own default.
  if (const auto value = IntProperty(Handle(), kPropBtnColor)) color = static_cast<Color>(value);

  PaintButtonFace(dc, rect, State(), Hot(), color);
  RECT text = rect;
  if (ShowsFocusRing()) {
    PaintFocusRing(dc, rect);
    // The dotted rectangle needs actual keyboard focus, while the ring may show for a default
    // button too; the caption then loses one pixel on each side.
    if (hasFocus) DrawDottedFocus(dc, Shrunk(rect, 2));
    text = Shrunk(rect, 1);
  }

  WideString caption;
  GetText(caption);
  // PlaceGlyph gets the button size, the glyph size, the caption width, and the host's align and
  // margin. It returns where to draw the glyph and how much to cut from each side of the caption
  // rectangle.
  if (!Glyph().Empty() && Glyph().Width() > 0) {
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    const GlyphPlacement place = PlaceGlyph({rect.right - rect.left, rect.bottom - rect.top,
                                             Glyph().Width(), Glyph().Height(), extent.cx,
                                             ImageAlign(), ImageMargin()});
    DrawGlyph(dc, place.x, place.y, enabled);
    text.left += place.textLeftCut;
    text.right -= place.textRightCut;
  }
  // E.g. a 100-pixel-wide button without ring or glyph draws its caption between x 4 and 96.
  text.left += kCaptionInset;
  text.right -= kCaptionInset;
  DrawSkinText(dc, text, caption, CaptionAlignment(ImageAlign(), ImageMargin()), enabled);
  return true;
}

}  // namespace kx
