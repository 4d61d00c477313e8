// The skinned frame's message handler. The skinned top level's own window
// procedure calls it for every message; whatever it does not consume it
// passes on to the window's previous procedure (CallOldWndProc).
#pragma once

#include <windows.h>

namespace kx {

LRESULT FrameWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace kx
