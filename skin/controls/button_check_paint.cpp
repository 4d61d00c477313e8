#include "skin/controls/button_check_paint.h"

#include <string>

#include "framework/gdi_handles.h"
#include "skin/controls/button_bitmap.h"
#include "skin/controls/button_layout.h"
#include "skin/controls/button_paint.h"

namespace kx {
namespace {

// Both boxes are centred as if 13 pixels high, the check box's height.
constexpr int kBoxRowHeight = 13;


void PaintBackground(TSkinBitButton& control, HDC dc, const RECT& rect) {
  const OwnedBrush brush = control.CreateBackgroundBrush(dc);
  ::FillRect(dc, &rect, brush.get());
}

}  // namespace

const TSkinBitmap& TCheckBitmaps::For(bool enabled, bool checked) {
  const int index = (enabled ? 0 : 2) + (checked ? 0 : 1);
  TSkinBitmap& box = boxes_[index];
  if (!box.Empty()) return box;
  const char* names[] = {names_.enabledChecked, names_.enabledUnchecked, names_.disabledChecked,
                         names_.disabledUnchecked};
  box.SetTransparent(names_.transparent);
  box.LoadFromResourceName(names[index]);
  return box;
}

void PaintCheckControl(TSkinBitButton& control, HDC dc, const RECT& rect, TCheckBitmaps& boxes) {
  const SavedDC saved(dc);
  const bool checked = ::SendMessageA(control.Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
  const bool enabled = !(control.State() & kSkinDisabled);
  PaintBackground(control, dc, rect);

  boxes.For(enabled, checked).Draw(dc, 0, (rect.bottom - kBoxRowHeight) / 2);

  const ScopedSelect font(dc, control.FontHandle());
  std::string caption;
  control.GetText(caption);
  const RECT area{kCheckCaptionLeft, 2, rect.right, rect.bottom - 4};
  DrawSkinText(dc, area, caption, kCaptionLeft, enabled);
  if (!enabled || !(control.State() & kSkinFocused)) return;
  SIZE extent{};
  ::GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
  RECT focus{area.left, area.top, area.left + extent.cx, area.bottom};
  ::InflateRect(&focus, 2, 2);
  DrawDottedFocus(dc, focus);
}

}  // namespace kx
