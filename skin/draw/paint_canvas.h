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

}  // namespace kx
