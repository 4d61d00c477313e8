#include "framework/application.h"

#include <windows.h>

#include "framework/form.h"
#include "framework/screen.h"
#include "framework/std_controls.h"
#include "platform/wide_path_win32.h"

namespace kx {

TApplication& Application() {
  static TApplication app;
  return app;
}

namespace {

TForm* FormOf(HWND window) {
  for (HWND w = window; w; w = GetParent(w)) {
    TWinControl* c = TWinControl::FindControl(w);
    if (c) return c->ParentForm();
  }
  return nullptr;
}

// Whether the control with the focus takes typed characters itself (an edit
// box does, a push button does not).
bool FocusWantsChars(MSG& msg) {
  const HWND focus = GetFocus();
  if (!focus) return false;
  return SendMessageW(focus, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTCHARS;
}

// A typed character as the forms' 8-bit texts hold it (their access keys,
// the key preview), or 0 for one that Windows-1252 lacks: the windows get
// UTF-16 characters.
char KeyOf(WPARAM typed) {
  const wchar_t unit = static_cast<wchar_t>(typed);
  const std::string key = NarrowWindowText(WideView(&unit, 1));
  return key.size() == 1 ? key[0] : 0;
}

WPARAM TypedOf(char key) { return WideWindowText(std::string(1, key))[0]; }

}  // namespace

bool TApplication::PreTranslate(MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
  TForm* form = FormOf(msg.hwnd);
  if (!form) return false;
  if (msg.message == WM_SYSCHAR) {
    const char typed = KeyOf(msg.wParam);
    return typed != 0 && form->DialogChar(typed);
  }
  if (msg.message == WM_CHAR) {
    const char typed = KeyOf(msg.wParam);
    // A character no 8-bit text holds goes on as it is.
    if (typed == 0) return false;
    char key = typed;
    if (form->KeyPreview()) form->DoKeyPress(key);
    if (key == 0) return true;
    if (key != typed) msg.wParam = TypedOf(key);
    // Alt is not needed where the focus takes no characters, as in a dialog.
    return !FocusWantsChars(msg) && form->DialogChar(key);
  }
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
    // Enter presses the focused push button, else the default one.
    auto* focused = dynamic_cast<TButton*>(TWinControl::FindControl(GetFocus()));
    TButton* button = focused ? focused : form->DefaultButton();
    if (!button) return false;
    button->Click();
    return true;
  }
  if (msg.message == WM_KEYDOWN && (msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT || msg.wParam == VK_UP ||
                                    msg.wParam == VK_DOWN)) {
    return form->DialogArrow(msg.wParam);
  }
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) {
    const bool back = GetKeyState(VK_SHIFT) < 0;
    HWND next = GetNextDlgTabItem(form->Handle(), GetFocus(), back);
    if (next) ::SetFocus(next);
    return true;
  }
  return false;
}

void TApplication::Dispatch(MSG& msg) {
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return;
  }
  if (PreTranslate(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) Dispatch(msg);
  DeleteReleased();
}

void TApplication::HandleMessage() {
  MSG msg;
  const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
  if (got == -1) return;
  Dispatch(msg);
  DeleteReleased();
}

void TApplication::Release(TForm* form) {
  released_.push_back(form);
  PostMessageW(nullptr, WM_NULL, 0, 0);  // wakes a loop waiting in GetMessage
}

void TApplication::DeleteReleased() {
  std::vector<TForm*> forms;
  forms.swap(released_);
  for (TForm* f : forms) TFormDeleter()(f);
}

void TApplication::Run() {
  while (!terminated_) HandleMessage();
}

void TApplication::Terminate() {
  if (terminated_) return;
  PostQuitMessage(0);
}

void TApplication::SetBusyCursor(bool busy) { SetScreenCursor(busy ? crHourGlass : crDefault); }

// Texts may carry UTF-8 paths and system reasons beside the catalogue's
// Windows-1252: shown wide, with their real characters.
void TApplication::ShowMessage(const std::string& text) {
  MessageBoxW(nullptr, WideWindowText(text).c_str(), WideWindowText(title_).c_str(), MB_OK);
}

void TApplication::HandleException(const std::exception& e) {
  if (OnException) return OnException(e.what());
  MessageBoxW(nullptr, WideWindowText(e.what()).c_str(), WideWindowText(title_).c_str(),
              MB_OK | MB_ICONSTOP);
}

}  // namespace kx
