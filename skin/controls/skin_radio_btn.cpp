#include "skin/controls/skin_radio_btn.h"

#include "skin/controls/button_check_paint.h"
#include "skin/skin_trace.h"

namespace kx {
namespace {

BOOL CALLBACK UncheckSkinnedRadio(HWND child, LPARAM parent) {
  // The enumeration reaches grandchildren too: only siblings form the group.
  if (::GetParent(child) != reinterpret_cast<HWND>(parent)) return TRUE;
  if (dynamic_cast<TSkinRadioBtn*>(SkinControlOf(child)) == nullptr) return TRUE;
  ::SendMessageW(child, BM_SETCHECK, BST_UNCHECKED, 0);
  ::InvalidateRect(child, nullptr, TRUE);
  return TRUE;
}

}  // namespace

TSkinRadioBtn::TSkinRadioBtn(HWND window) : TSkinBitButton(window) {
  TraceScope trace("TSkinRadioBtn.Create");
}

TSkinRadioBtn::~TSkinRadioBtn() { TraceScope trace("TSkinRadioBtn.Destroy"); }

bool TSkinRadioBtn::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_SETFOCUS:
      CheckInGroup();
      return TSkinBitButton::HandleMessage(msg, wParam, lParam, result);
    case BM_SETCHECK: {
      // The native control draws its own look at once: the skin's covers it.
      const bool handled = TSkinBitButton::HandleMessage(msg, wParam, lParam, result);
      Invalidate();
      return handled;
    }
    case WM_LBUTTONUP:
      // The native control, which sees the press too, sends the click
      // notification itself; a skin click as well would make two.
      SetState(State() & ~kSkinPressed);
      SetKeyPress(false);
      result = 0;
      return false;
    default:
      return TSkinBitButton::HandleMessage(msg, wParam, lParam, result);
  }
}

void TSkinRadioBtn::CheckInGroup() {
  // Without a parent there is no group: the children of none would be every
  // top-level window, other processes' too, whose properties hold no objects
  // of ours.
  if (const HWND parent = ::GetParent(Handle())) {
    ::EnumChildWindows(parent, UncheckSkinnedRadio, reinterpret_cast<LPARAM>(parent));
  }
  ::SendMessageW(Handle(), BM_SETCHECK, BST_CHECKED, 0);
  Invalidate();
}

bool TSkinRadioBtn::Paint(TCanvas& canvas, const RECT& rect) {
  PaintCheckControl(*this, canvas.Handle(), rect, boxes_);
  return true;
}

}  // namespace kx
