// What the screen shows of a real, running window: the screen DC reads the
// display itself, so this is what a person sees.
#pragma once

#include <windows.h>

#include "tests/skin/memory_canvas.h"

namespace kx::test {

// Copies what the screen shows of the whole window (frame included) into
// `picture` (at least the window's size). Messages are handled and the
// display is given a moment first, for the window's picture to reach it.
void GrabScreen(HWND window, MemoryCanvas& picture);

}  // namespace kx::test
