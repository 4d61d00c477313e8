// The skinned check box. The native control keeps its check state and still
// sees the mouse, so it sends its own notification; the skin makes every
// style, automatic or not, take the inverse of its state at a click.
#pragma once

#include <windows.h>

#include "skin/controls/button_check_paint.h"
#include "skin/controls/skin_button_bit.h"

namespace kx {

class TSkinCheckBox : public TSkinBitButton {
 public:
  explicit TSkinCheckBox(HWND window);
  ~TSkinCheckBox() override;

  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // The parent's background, the box bitmap, the caption; true.
  bool Paint(TCanvas& canvas, const RECT& rect) override;

 private:
  void ButtonUp(LPARAM point);

  TCheckBitmaps boxes_{kCheckBoxBitmaps};
};

}  // namespace kx
