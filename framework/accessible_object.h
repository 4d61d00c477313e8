// What a screen reader gets from the framework's windows: each window's
// client area answers WM_GETOBJECT with an accessible object of its own
// (IAccessible), so that the controls without a window (labels, images)
// are read too, and every control says what it is (its role) and, where it
// has one, its value. The object holds only the window handle and asks the
// window's control each time, so a reader that keeps it after the window is
// gone gets an error, never a dangling control.
//
// COM is started on the window's thread at the first question, and the
// system's accessibility DLL is loaded from the system directory then: a
// run that nobody reads costs nothing.
#pragma once

#include <windows.h>

namespace kx {

class TControl;

// The answer to WM_GETOBJECT for a framework window: its own object for the
// client area (OBJID_CLIENT); 0 for anything else, or where the system
// cannot hand the object over (the system's default object answers then).
LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam);

// Tells screen readers that a windowless control's text changed (the status
// line's), naming it as an element of its window's object: a reader says
// the new text without being asked. (A window's own text change the system
// announces itself.)
void AnnounceNameChange(TControl& control);

}  // namespace kx
