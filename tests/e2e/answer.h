// How the driver answers a message box, as a case asks for it:
//   click:CAPTION  press the visible button with that caption (BM_CLICK)
//   click          press the first visible button
//   esc            the Esc key, posted to the box's focused window
//   enter          the Enter key, posted the same way
//   close          WM_CLOSE to the box
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/window_probe.h"

namespace e2e {

enum class AnswerKind { Click, Esc, Enter, Close };

struct Answer {
  AnswerKind kind = AnswerKind::Click;
  std::string button;  // Click: empty means the first visible button
};

bool ParseAnswer(const std::string& text, Answer& answer);
std::string AnswerText(const Answer& answer);
// false when the box has no such button.
bool Apply(const Answer& answer, HWND box, const std::vector<ChildWindow>& children);

}  // namespace e2e
