// Turning skin colours into what GDI draws with.
#pragma once

#include <windows.h>

#include "skin/draw/skin_color.h"

namespace kx {

// A system colour reference becomes the system's current RGB value for it;
// any other value is an RGB colour. (The framework's ColorToRGB: the skin's
// colours and the framework's share one encoding.)
Color ResolveColor(Color c);

// Fills `rect` in one colour (a system colour reference is resolved).
void FillSolid(HDC dc, const RECT& rect, Color c);

// A one-pixel outline around an inside of another colour.
void DrawFramedRect(HDC dc, const RECT& rect, Color outline, Color inside);

}  // namespace kx
