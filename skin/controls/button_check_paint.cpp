/*
 * Paints check boxes and radio buttons from a per-control cache of box bitmaps. TCheckBitmaps::For
 * loads a box the first time its state is painted at the current art scale, and clears all four
 * when the dpi maps to another scale. PaintCheckControl fills the background, draws that box, and
 * lays out the caption and focus rectangle from CheckMetricsAt at the control's dpi.
 */
#include "skin/controls/button_check_paint.h"

#include <string>

#include "framework/dpi_scale.h"
#include "framework/gdi_handles.h"
#include "skin/controls/button_bitmap.h"
#include "skin/controls/button_layout.h"
#include "skin/controls/button_paint.h"

namespace kx {
namespace {

void PaintBackground(TSkinBitButton& control, HDC dc, const RECT& rect) {
  const OwnedBrush brush = control.CreateBackgroundBrush(dc);
  ::FillRect(dc, &rect, brush.get());
}

}  // namespace

const TSkinBitmap& TCheckBitmaps::For(bool enabled, bool checked, int dpi) {
  if (ArtScaleFor(dpi) != scale_) {
    for (TSkinBitmap& box : boxes_) box.Clear();
    scale_ = ArtScaleFor(dpi);
  }
  // The index follows the name order: enabled checked 0, enabled unchecked 1, disabled checked 2,
  // disabled unchecked 3.
  const int index = (enabled ? 0 : 2) + (checked ? 0 : 1);
  TSkinBitmap& box = boxes_[index];
  if (!box.Empty()) return box;
  const char* names[] = {names_.enabledChecked, names_.enabledUnchecked, names_.disabledChecked,
                         names_.disabledUnchecked};
  box.SetTransparent(names_.transparent);
  // A failed load throws before the bitmap is stored, so the slot stays empty and the next paint
  // tries again.
  box.LoadFromResourceName(ScaledArtName(names[index], dpi));
  return box;
}

void PaintCheckControl(TSkinBitButton& control, HDC dc, const RECT& rect, TCheckBitmaps& boxes) {
  const SavedDC saved(dc);
  const bool checked = ::SendMessageW(control.Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
  const bool enabled = !(control.State() & kSkinDisabled);
  PaintBackground(control, dc, rect);

  // Both boxes are centred as if as high as the check box.
  const CheckMetrics m = CheckMetricsAt(control.Dpi());
  boxes.For(enabled, checked, control.Dpi()).Draw(dc, 0, (rect.bottom - m.boxRow) / 2);

  const ScopedSelect font(dc, control.FontHandle());
  WideString caption;
  control.GetText(caption);
  const RECT area{m.captionLeft, m.captionTop, rect.right, rect.bottom - m.captionCut};
  DrawSkinText(dc, area, caption, kCaptionLeft, enabled);
  if (!enabled || !(control.State() & kSkinFocused)) return;
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
  RECT focus{area.left, area.top, area.left + extent.cx, area.bottom};
  ::InflateRect(&focus, m.focusGrow, m.focusGrow);
  DrawDottedFocus(dc, focus);
}

}  // namespace kx
