// Taking over a window's procedure. The procedure that was in place before is
// kept in the window's own property "KXSkin_OldWndProc", so a window is never
// subclassed twice by the engine and can always be given back its procedure.
// Procedures are set and called with the wide calls only: a Unicode window
// stays one (set with the 8-bit calls it would become an ANSI window, whose
// text loses what the code page lacks), and the system converts the
// messages for an ANSI window's own procedure.
#pragma once

#include <windows.h>

namespace kx {

// Installs `procedure` and keeps the previous one, unless the window is
// already subclassed by the engine: then nothing changes.
void SubclassWindow(HWND window, WNDPROC procedure);

// Removes the property first, then puts the kept procedure back, whatever
// procedure the window has now. Nothing happens without a kept procedure.
void UnsubclassWindow(HWND window);

// The kept procedure, or null.
WNDPROC GetOldWndProc(HWND window);

// The kept procedure's answer to the message, or DefWindowProcW's without one.
LRESULT CallOldWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace kx
