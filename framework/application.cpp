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
  return SendMessageA(focus, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTCHARS;
}

}  // namespace

bool TApplication::PreTranslate(MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
  TForm* form = FormOf(msg.hwnd);
  if (!form) return false;
  if (msg.message == WM_SYSCHAR) return form->DialogChar(static_cast<char>(msg.wParam));
  if (msg.message == WM_CHAR) {
    char key = static_cast<char>(msg.wParam);
    if (form->KeyPreview()) form->DoKeyPress(key);
    if (key == 0) return true;
    msg.wParam = static_cast<unsigned char>(key);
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
  DispatchMessageA(&msg);
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) Dispatch(msg);
  DeleteReleased();
}

void TApplication::HandleMessage() {
  MSG msg;
  const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
  if (got == -1) return;
  Dispatch(msg);
  DeleteReleased();
}

void TApplication::Release(TForm* form) {
  released_.push_back(form);
  PostMessageA(nullptr, WM_NULL, 0, 0);  // wakes a loop waiting in GetMessage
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
