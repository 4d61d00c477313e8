// The shared paint canvas: one canvas object, without a DC of its own, that
// every skin object paints on. Made when the engine starts, freed when it
// stops, so no paint has to make one.
#pragma once

#include <windows.h>

#include "framework/graphics.h"

namespace kx {

// The program's start-up creates it before any window is skinned, and
// destroys it at shutdown. Calling either twice does no harm.
void CreateSharedPaintCanvas();
void DestroySharedPaintCanvas();

// The canvas, or null outside that span.
TCanvas* SharedPaintCanvas();

// Lets the window's skin object paint `rect` on `dc` through the shared
// canvas. False without the canvas or without a skin object; otherwise what
// the object's Paint answers. The canvas is unbound again on every path.
bool PaintSkinControl(HWND window, HDC dc, const RECT& rect);

}  // namespace kx
