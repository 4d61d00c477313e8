// Running the message box in a test: shown modally, answered by the test
// once its loop runs, and ended by a safety timer when nobody answers.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/application.h"
#include "framework/dpi_scale.h"
#include "framework/timer.h"
#include "ui/message_box.h"

namespace kx::box_test {

// Shows a box modally and lets `act` answer it once the loop runs; a safety
// timer ends a box nobody answered (result 99), so a failing test cannot hang.
class BoxRun {
 public:
  explicit BoxRun(unsigned flags, std::string text = "Il file non esiste.")
      : flags_(flags), text_(std::move(text)) {}

  int Run(std::function<void(TfrmMsgBox&)> act) {
    TTimer answer(nullptr), safety(nullptr);
    answer.SetInterval(50);
    answer.OnTimer = [&](TComponent*) {
      answer.SetEnabled(false);
      observe(*box_);
      act(*box_);
    };
    answer.SetEnabled(true);
    safety.SetInterval(5000);
    safety.OnTimer = [&](TComponent*) { box_->SetModalResult(99); };
    safety.SetEnabled(true);
    return box_->Execute(text_, "Attenzione", flags_);
  }

  TfrmMsgBox& box() { return *box_; }
  std::function<void(TfrmMsgBox&)> observe = [](TfrmMsgBox&) {};

 private:
  unsigned flags_;
  std::string text_;
  TFormPtr<TfrmMsgBox> box_ = MakeForm<TfrmMsgBox>(nullptr, nullptr);
};

inline LONG ScreenLeft(TButton* b) {
  RECT r;
  GetWindowRect(b->Handle(), &r);
  return r.left;
}

// The showing buttons as they stand on the screen, left to right.
inline std::vector<TButton*> ButtonsLeftToRight(TfrmMsgBox& box) {
  std::vector<TButton*> out;
  for (TButton* b : {box.btnButton1, box.btnButton2, box.btnButton3})
    if (b->Showing()) out.push_back(b);
  std::sort(out.begin(), out.end(), [](TButton* a, TButton* b) { return ScreenLeft(a) < ScreenLeft(b); });
  return out;
}

inline std::vector<std::string> CaptionsLeftToRight(TfrmMsgBox& box) {
  std::vector<std::string> out;
  for (TButton* b : ButtonsLeftToRight(box)) out.push_back(b->Caption());
  return out;
}

// A caption's width as its button paints it: in the font the button's window
// answers WM_GETFONT with, an ampersand marking the next letter.
inline int CaptionExtent(TButton* b) {
  const HWND w = b->Handle();
  const HDC dc = GetDC(w);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)));
  RECT r = {0, 0, 0, 0};
  DrawTextA(dc, b->Caption().c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, old);
  ReleaseDC(w, dc);
  return r.right - r.left;
}

// Every showing button is at least 75 pixels wide and holds its caption,
// centred, with 3 pixels clear inside its focus rectangle (drawn 2 pixels in,
// 1 wide); the buttons are equally wide, stand in order 1, 2, 3 from the left
// 8 pixels apart, and the row is centred in the box. The pixels are the
// 96-dpi design's, at the box's dpi: 75 is 94 at 120 dpi (rounded half up).
inline void ExpectCaptionsFit(TfrmMsgBox& box, const std::string& what) {
  const auto px = [&box](int design) { return ScaleToDpi(design, box.Dpi()); };
  std::vector<RECT> rects;
  for (TButton* b : {box.btnButton1, box.btnButton2, box.btnButton3}) {
    if (!b->Showing()) continue;
    RECT r;
    GetWindowRect(b->Handle(), &r);
    rects.push_back(r);
    const int width = r.right - r.left, extent = CaptionExtent(b);
    EXPECT_GE(width, px(75)) << what << ": " << b->Caption();
    EXPECT_GE((width - extent) / 2, 2 + 1 + px(3))
        << what << ": " << b->Caption() << " measures " << extent << " in a button " << width << " wide";
  }
  ASSERT_FALSE(rects.empty()) << what;
  for (size_t i = 1; i < rects.size(); ++i) {
    EXPECT_EQ(rects[i].right - rects[i].left, rects[0].right - rects[0].left) << what;
    EXPECT_EQ(rects[i].left - rects[i - 1].right, px(8)) << what << ": button " << i + 1;
  }
  RECT client;
  GetClientRect(box.Handle(), &client);
  POINT origin = {0, 0};
  ClientToScreen(box.Handle(), &origin);
  const LONG leftGap = rects.front().left - origin.x;
  const LONG rightGap = origin.x + client.right - rects.back().right;
  EXPECT_GE(leftGap, px(4)) << what;
  EXPECT_LE(std::abs(leftGap - rightGap), 1) << what << ": row at " << leftGap << " and " << rightGap;
}

inline std::string FocusedCaption() {
  auto* b = dynamic_cast<TButton*>(TWinControl::FindControl(GetFocus()));
  return b ? b->Caption() : std::string("(no button)");
}

// A key message to the control with the focus, through the message loop;
// WM_SYSCHAR comes with Alt held.
inline void Press(UINT message, WPARAM key) {
  PostMessageA(GetFocus(), message, key, message == WM_SYSCHAR ? 0x20000000 : 0);
}

}  // namespace kx::box_test
