// Greyed copies of button glyphs.
#pragma once

#include <windows.h>

#include "skin/draw/skin_color.h"

namespace kx {

// Turns every pixel of `bitmap` into its GrayColor, except pixels exactly
// equal to `key` (compared as RGB, unresolved), which take `replacement`
// (a system colour reference is resolved). Pixel by pixel: meant for small
// glyphs. The bitmap must not be selected into a DC.
void GrayBitmap(HBITMAP bitmap, Color key, Color replacement);

}  // namespace kx
