// Running the message box in a test: shown modally, answered by the test
// once its loop runs, and ended by a safety timer when nobody answers.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/application.h"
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
