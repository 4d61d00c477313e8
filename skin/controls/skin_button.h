// The skinned push button, and the procedure that gives a native button the
// skin class its type calls for.
#pragma once

#include <windows.h>

#include "skin/controls/skin_button_bit.h"

namespace kx {

class TSkinButton : public TSkinBitButton {
 public:
  explicit TSkinButton(HWND window);
  ~TSkinButton() override;

  // Takes the button-down away from the native button: the skin's click on
  // release is the only notification the parent gets.
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // The face by state, the focus ring, the image and the caption; true.
  bool Paint(TCanvas& canvas, const RECT& rect) override;

 private:
  bool ShowsFocusRing() const;
  void PaintFocusRing(HDC dc, const RECT& rect) const;
};

// Attaches the skin object the button type (style AND 15) calls for, unless
// the window has one already: a TSkinButton for push buttons, a
// TSkinCheckBox for check boxes, a TSkinRadioBtn for radio buttons; group
// boxes, user, owner-drawn and later types stay native. A window whose skin
// cannot be made (a bitmap resource is missing) stays plain, and the failure
// goes to the application's general error report.
void SkinButtonWindow(HWND window);

}  // namespace kx
