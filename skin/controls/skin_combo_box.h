// The skinned combo box: a flat frame, a skin face for the arrow button and
// the text field painted by the skin. A click anywhere on it opens the list.
#pragma once

#include <windows.h>

#include "skin/controls/button_bitmap.h"
#include "skin/controls/button_layout.h"
#include "skin/controls/skin_button_custom.h"

namespace kx {

class TSkinComboBox : public TSkinCustomButton {
 public:
  // Loads the arrow bitmaps "COMBO_E" and "COMBO_D" (those painted for the
  // dpi's scale); raises the bitmap loader's Error when one is missing.
  explicit TSkinComboBox(HWND window);
  ~TSkinComboBox() override;

  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // Frame, arrow button and text field; true.
  bool Paint(TCanvas& canvas, const RECT& rect) override;

  const TSkinBitmap& ArrowEnabled() const { return arrowEnabled_; }
  const TSkinBitmap& ArrowDisabled() const { return arrowDisabled_; }

 private:
  void ButtonUp();
  // The arrows for the control's dpi, loaded again after a move to a dpi of
  // another scale.
  void LoadArrows();
  void PaintArrowButton(HDC dc, const RECT& rect, const ComboMetrics& m);
  void PaintTextField(HDC dc, const RECT& rect, const ComboMetrics& m);

  TSkinBitmap arrowEnabled_;
  TSkinBitmap arrowDisabled_;
  int arrowScale_ = 0;
};

// Attaches a TSkinComboBox unless the window has a skin object already. A
// window whose skin cannot be made (an arrow bitmap is missing) stays plain,
// and the failure goes to the application's general error report.
void SkinComboWindow(HWND window);

}  // namespace kx
