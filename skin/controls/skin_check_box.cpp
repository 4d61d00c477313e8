#include "skin/controls/skin_check_box.h"

#include "skin/controls/button_check_paint.h"
#include "skin/skin_trace.h"

namespace kx {

TSkinCheckBox::TSkinCheckBox(HWND window) : TSkinBitButton(window) {
  TraceScope trace("TSkinCheckBox.Create");
}

TSkinCheckBox::~TSkinCheckBox() { TraceScope trace("TSkinCheckBox.Destroy"); }

bool TSkinCheckBox::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_LBUTTONUP:
      ButtonUp(lParam);
      result = 0;
      return false;
    case BM_SETCHECK:
    case BM_SETSTATE: {
      // The native control draws its own look at once: the skin's covers it.
      const bool handled = TSkinBitButton::HandleMessage(msg, wParam, lParam, result);
      Invalidate();
      return handled;
    }
    default:
      return TSkinBitButton::HandleMessage(msg, wParam, lParam, result);
  }
}

void TSkinCheckBox::ButtonUp(LPARAM point) {
  const bool wasPressed = (State() & kSkinPressed) != 0;
  SetState(State() & ~kSkinPressed);
  const LRESULT check = ::SendMessageW(Handle(), BM_GETCHECK, 0, 0);
  // Only a release that completes a click over the box changes it, as the
  // native control's own click does; posted, so it lands after the native
  // control's own change. An indeterminate box becomes checked.
  if (!wasPressed || !InClient(point)) return;
  ::PostMessageW(Handle(), BM_SETCHECK, (check & 1) ? BST_UNCHECKED : BST_CHECKED, 0);
}

bool TSkinCheckBox::Paint(TCanvas& canvas, const RECT& rect) {
  PaintCheckControl(*this, canvas.Handle(), rect, boxes_);
  return true;
}

}  // namespace kx
