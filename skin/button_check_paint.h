// The paint that check boxes and radio buttons share: the parent's
// background, a box bitmap by state at the left, the caption beside it.
#pragma once

#include <windows.h>

#include "skin/skin_button_bit.h"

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

// Where the caption starts, right of the box.
inline constexpr int kCheckCaptionLeft = 19;

// Loads the box bitmap afresh for this paint; raises the bitmap loader's
// Error when the resource is missing. Only the check state 1 counts as
// checked, so an indeterminate box shows unchecked.
void PaintCheckControl(TSkinBitButton& control, HDC dc, const RECT& rect,
                       const CheckBitmapNames& bitmaps);

}  // namespace kx
