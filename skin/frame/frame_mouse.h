// The caption buttons under the mouse: the hover highlight with its capture,
// and what a release or a double-click does. All of them look at the
// cursor's position now, and do nothing under FrameNone or FrameNoCaption.
#pragma once

#include <windows.h>

namespace kx {

// Follows the button under the cursor in "WDRAW". The frame keeps the mouse
// captured while the cursor stays in the window after a button was lit, so
// the press and release over it arrive even as client messages.
void TrackCaptionHover(HWND window);

// Close, minimize or restore, maximize or restore, or the hammer callback.
void ReleaseCaptionButton(HWND window);

// Close on the "ICON" zone; maximize or restore on free caption space when
// FrameMaximize is set.
void DoubleClickCaption(HWND window);

}  // namespace kx
