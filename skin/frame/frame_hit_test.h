// Where on a skinned frame a screen point lies: a hit-test code for the
// window system, and the caption button under it.
#pragma once

#include <windows.h>

namespace kx {

// The hit-test code (HTCLIENT, HTCAPTION, HTLEFT ... HTBOTTOMRIGHT) at `p`.
int FrameHitTest(HWND window, POINT p);

// The caption button at `p` (a kCaption* code), reading "WFLAG" and "ICON".
int CaptionButtonAt(HWND window, POINT p);

}  // namespace kx
