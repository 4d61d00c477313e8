// The skinned radio button. Focusing one unchecks every other skinned radio
// button of the same parent, whatever their WS_GROUP styles, and checks it.
#pragma once

#include <windows.h>

#include "skin/controls/button_check_paint.h"
#include "skin/controls/skin_button_bit.h"

namespace kx {

class TSkinRadioBtn : public TSkinBitButton {
 public:
  explicit TSkinRadioBtn(HWND window);
  ~TSkinRadioBtn() override;

  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // The parent's background, the round box bitmap, the caption; true.
  bool Paint(TCanvas& canvas, const RECT& rect) override;

 private:
  void CheckInGroup();

  TCheckBitmaps boxes_{kRadioButtonBitmaps};
};

}  // namespace kx
