// Messages inside the framework.
#pragma once

#include <windows.h>

namespace kx {

// A message on its way through a control's dispatch; `Result` is what the
// window procedure answers.
struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

// Notifications a parent receives for a child (WM_COMMAND, WM_CTLCOLOR*) are
// reflected to the child under these numbers, so each control
// handles its own.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;

// WM_DPICHANGED_AFTERPARENT: the system sends it (wParam 0) to every window
// inside a top-level window whose dpi changed. A form sends it too, once it
// has laid itself out at the new dpi, with that dpi in wParam, so controls
// that make their own fonts follow the form (also where the system does not
// send it).
constexpr UINT WM_KX_DPICHANGED_AFTERPARENT = 0x02E3;

}  // namespace kx
