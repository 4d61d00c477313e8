/*
 * Paints a check box or radio button in one pass. The background brush fills the whole rectangle,
 * then the box bitmap for the current enabled and checked state is loaded and drawn at the left.
 * The caption follows beside it, with a dotted rectangle around the measured text when the control
 * is enabled and focused.
 */
#include "skin/button_check_paint.h"

#include <string>

#include "framework/gdi_handles.h"
#include "skin/button_bitmap.h"
#include "skin/button_layout.h"
#include "skin/button_paint.h"
#include "skin/saved_dc.h"

namespace kx {
namespace {

// Both boxes are centred as if 13 pixels high, the check box's height.
constexpr int kBoxRowHeight = 13;

const char* BitmapFor(const CheckBitmapNames& names, bool enabled, bool checked) {
  if (enabled) return checked ? names.enabledChecked : names.enabledUnchecked;
  return checked ? names.disabledChecked : names.disabledUnchecked;
}

void PaintBackground(TSkinBitButton& control, HDC dc, const RECT& rect) {
  const OwnedBrush brush = control.CreateBackgroundBrush(dc);
  ::FillRect(dc, &rect, brush.get());
}

}  // namespace

void PaintCheckControl(TSkinBitButton& control, HDC dc, const RECT& rect,
                       const CheckBitmapNames& bitmaps) {
  const SavedDC saved(dc);
  const bool checked = ::SendMessageA(control.Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
  const bool enabled = !(control.State() & kSkinDisabled);
  PaintBackground(control, dc, rect);

  TSkinBitmap box;
  box.SetTransparent(bitmaps.transparent);
  box.LoadFromResourceName(BitmapFor(bitmaps, enabled, checked));
  // Example: a rectangle 21 high gives (21 - 13) / 2 = 4 as the box's top row.
  box.Draw(dc, 0, (rect.bottom - kBoxRowHeight) / 2);

  const ScopedSelect font(dc, control.FontHandle());
  std::string caption;
  control.GetText(caption);
  const RECT area{kCheckCaptionLeft, 2, rect.right, rect.bottom - 4};
  DrawSkinText(dc, area, caption, kCaptionLeft, enabled);
  if (!enabled || !(control.State() & kSkinFocused)) return;
  SIZE extent{};
  ::GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
  // The focus rectangle spans only the caption's single-line width from the area's left, then
  // grows 2 pixels on each side.
  RECT focus{area.left, area.top, area.left + extent.cx, area.bottom};
  ::InflateRect(&focus, 2, 2);
  DrawDottedFocus(dc, focus);
}

}  // namespace kx
