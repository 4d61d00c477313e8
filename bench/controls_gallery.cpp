// Shows the skinned check boxes, radio buttons, combo boxes and push buttons
// in every state, laid out from 96-dpi lengths scaled to the screen's dpi,
// for the screenshots (bench/screenshots.sh). It closes itself after a while.
//
//   controls_gallery.exe [SECONDS]
#include <windows.h>

#include <cstdlib>

#include "framework/dpi_scale.h"
#include "framework/screen_dpi.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/skin_combo_box.h"
#include "skin/skin_assign.h"

namespace {

// Starts at 96, so S returns design lengths unchanged until main sets the screen's dpi; that must
// happen before any window is laid out.
int dpi = 96;
int S(int design) { return kx::ScaleToDpi(design, dpi); }

// A native control, skinned as the engine skins a plain window's controls.
HWND Add(HWND parent, const char* cls, DWORD style, const char* text, int x, int y, int w, int h) {
  const HWND control = CreateWindowA(cls, text, WS_CHILD | WS_VISIBLE | style, S(x), S(y), S(w), S(h), parent,
                                     nullptr, GetModuleHandleA(nullptr), nullptr);
  // "COMBOBOX" starts with 'C' and gets the combo skin; "BUTTON" and any other class not starting
  // with 'C' get the button skin.
  if (cls[0] == 'C') {
    kx::SkinComboWindow(control);
  } else {
    kx::SkinButtonWindow(control);
  }
  return control;
}

void Fill(HWND top) {
  const char* checks[] = {"Checked", "Unchecked", "Disabled, checked", "Disabled"};
  const char* radios[] = {"Chosen", "Not chosen", "Disabled, chosen", "Disabled"};
  // Rows 2 and 3 are disabled and even rows are checked, so each state appears once; rows sit at y
  // 12, 36, 60 and 84 design pixels.
  for (int i = 0; i < 4; ++i) {
    const DWORD off = i >= 2 ? WS_DISABLED : 0;
    const HWND check = Add(top, "BUTTON", BS_AUTOCHECKBOX | off, checks[i], 12, 12 + 24 * i, 150, 20);
    SendMessageA(check, BM_SETCHECK, i % 2 == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    const HWND radio = Add(top, "BUTTON", BS_AUTORADIOBUTTON | off, radios[i], 172, 12 + 24 * i, 150, 20);
    SendMessageA(radio, BM_SETCHECK, i % 2 == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  for (int i = 0; i < 2; ++i) {
    // For a drop-down list the height of 120 also sets how tall the opened list is; the two combos
    // sit at y 112 and 140.
    const HWND combo = Add(top, "COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | (i ? WS_DISABLED : 0), "", 12,
                           112 + 28 * i, 150, 120);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(i ? "Disabled" : "Italiano"));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
  }
  Add(top, "BUTTON", BS_DEFPUSHBUTTON, "&Ok", 172, 112, 75, 25);
  Add(top, "BUTTON", BS_PUSHBUTTON | WS_DISABLED, "&Annulla", 252, 112, 75, 25);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  kx::StartSkinEngine();
  dpi = kx::SystemDpi();
  const HWND top = CreateWindowA("#32770", "Controls", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, S(40),
                                 S(40), S(345), S(230), nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  Fill(top);
  // Skinned after Fill, so the window's controls already exist when the top window is skinned.
  kx::SkinWindow(top);
  // Timer 1 fires after seconds×1000 ms, for example 10000 ms by default.
  SetTimer(top, 1, static_cast<UINT>(seconds) * 1000, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // The top window's first timer message ends the loop before it is dispatched; a GetMessage
    // error (-1) or WM_QUIT also ends it.
    if (msg.message == WM_TIMER && msg.hwnd == top) break;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DestroyWindow(top);
  kx::StopSkinEngine();
  return 0;
}
