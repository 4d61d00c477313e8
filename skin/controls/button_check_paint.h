// The paint that check boxes and radio buttons share: the parent's
// background, a box bitmap by state at the left, the caption beside it.
#pragma once

#include <windows.h>

#include <array>

#include "skin/controls/button_bitmap.h"
#include "skin/controls/skin_button_bit.h"

namespace kx {

// The box bitmaps, by enabled and checked.
struct CheckBitmapNames {
  const char* enabledChecked;
  const char* enabledUnchecked;
  const char* disabledChecked;
  const char* disabledUnchecked;
  bool transparent;  // drawn without the colour of the bottom-left pixel
};

inline constexpr CheckBitmapNames kCheckBoxBitmaps = {"CHECKBOX_EC", "CHECKBOX_EU", "CHECKBOX_DC",
                                                      "CHECKBOX_DU", false};
inline constexpr CheckBitmapNames kRadioButtonBitmaps = {
    "RADIOBUTTON_EC", "RADIOBUTTON_EU", "RADIOBUTTON_DC", "RADIOBUTTON_DU", true};

// Where the caption starts, right of the box, at 96 dpi.
inline constexpr int kCheckCaptionLeft = 19;

// One control's four box bitmaps, each loaded on the first paint that needs
// it and kept with the control: a box repaints on every hover and click.
// They are the pictures painted for the dpi's scale (framework/dpi_scale.h);
// another scale loads them afresh.
class TCheckBitmaps {
 public:
  explicit TCheckBitmaps(const CheckBitmapNames& names) : names_(names) {}
  // Raises the bitmap loader's Error when the resource is missing.
  const TSkinBitmap& For(bool enabled, bool checked, int dpi);

 private:
  const CheckBitmapNames& names_;
  std::array<TSkinBitmap, 4> boxes_;
  int scale_ = 100;
};

// Only the check state 1 counts as checked, so an indeterminate box shows
// unchecked.
void PaintCheckControl(TSkinBitButton& control, HDC dc, const RECT& rect, TCheckBitmaps& boxes);

}  // namespace kx
