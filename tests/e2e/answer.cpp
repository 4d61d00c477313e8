#include "tests/e2e/answer.h"

namespace e2e {

namespace {

constexpr char kClickPrefix[] = "click:";

HWND FindButton(const std::vector<ChildWindow>& children, const std::string& caption) {
  for (const ChildWindow& c : children)
    if (c.visible && IsButtonClass(c.className) && (caption.empty() || c.text == caption))
      return c.handle;
  return nullptr;
}

// Keys go where a person's keystroke would land: the focused window of the
// box's thread, else the box itself.
HWND KeyTarget(HWND box) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(box, nullptr);
  if (GetGUIThreadInfo(thread, &info) && info.hwndFocus) return info.hwndFocus;
  return box;
}

void PostKey(HWND box, WPARAM key, UINT scanCode) {
  const HWND target = KeyTarget(box);
  const LPARAM down = 1 | (static_cast<LPARAM>(scanCode) << 16);
  const LPARAM up = down | (1u << 30) | (1u << 31);
  // The target's own message loop translates the key into its character.
  PostMessageA(target, WM_KEYDOWN, key, down);
  PostMessageA(target, WM_KEYUP, key, up);
}

}  // namespace

bool ParseAnswer(const std::string& text, Answer& answer) {
  if (text == "esc") answer = {AnswerKind::Esc, ""};
  else if (text == "enter") answer = {AnswerKind::Enter, ""};
  else if (text == "close") answer = {AnswerKind::Close, ""};
  else if (text == "click") answer = {AnswerKind::Click, ""};
  else if (text.rfind(kClickPrefix, 0) == 0) answer = {AnswerKind::Click, text.substr(sizeof kClickPrefix - 1)};
  else return false;
  return true;
}

std::string AnswerText(const Answer& answer) {
  switch (answer.kind) {
    case AnswerKind::Esc: return "esc";
    case AnswerKind::Enter: return "enter";
    case AnswerKind::Close: return "close";
    case AnswerKind::Click: return answer.button.empty() ? "click" : kClickPrefix + answer.button;
  }
  return "?";
}

bool Apply(const Answer& answer, HWND box, const std::vector<ChildWindow>& children) {
  switch (answer.kind) {
    case AnswerKind::Esc: PostKey(box, VK_ESCAPE, 0x01); return true;
    case AnswerKind::Enter: PostKey(box, VK_RETURN, 0x1C); return true;
    case AnswerKind::Close: PostMessageA(box, WM_CLOSE, 0, 0); return true;
    case AnswerKind::Click: break;
  }
  const HWND button = FindButton(children, answer.button);
  if (!button) return false;
  // The space bar presses a native button and a skinned one alike; a skinned
  // button ignores BM_CLICK's bare button-down and -up, as it does a mouse
  // press that is not over it.
  PostMessageA(button, WM_KEYDOWN, VK_SPACE, 0x00390001);
  PostMessageA(button, WM_CHAR, ' ', 0x00390001);
  PostMessageA(button, WM_KEYUP, VK_SPACE, 0xC0390001);
  return true;
}

}  // namespace e2e
