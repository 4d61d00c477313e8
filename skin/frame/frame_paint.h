// Painting a skinned frame: border, caption bar, caption buttons and the
// window text, drawn off screen and copied in one block so the frame does
// not flicker and the client area is never drawn over.
#pragma once

#include <windows.h>

#include <string>

#include "platform/wide_path_win32.h"

namespace kx {

// Paints the non-client area of the window in its active or inactive look.
// Nothing happens when the window has no DC.
void PaintNonClient(HWND window, bool active);

// Draws what PaintNonClient shows at 0, 0 of `dc`, window-sized, client area
// included (PaintNonClient keeps that out of the copy). The DC's state is
// put back afterwards.
void DrawFrame(HWND window, HDC dc, bool active);

// PaintNonClient in the window's own look, unless FrameNone is set.
void RedrawFrame(HWND window);

// The caption bar's gradients inside the frame rectangle `q`, and the
// "WCOLOR" tile; nothing under FrameNone or FrameNoCaption.
void PaintCaptionBar(HWND window, HDC dc, const RECT& q, int flags, bool active, bool dark);

// How wide the caption buttons are from the right end, laid out with the
// width of "BT_RESTORE_E".
int CaptionButtonsWidth(HWND window, int flags);

// The window text in `c`, with the DC's font, cut at c.right, or scrolling
// when the window is a scrolling caption and the text is wider than c.right.
void DrawCaptionText(HWND window, HDC dc, const WideString& text, RECT c, bool active,
                     int flags);

}  // namespace kx
