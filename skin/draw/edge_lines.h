// One-pixel edge lines of skin rectangles. A line covers its first point and
// stops one pixel before its second, as LineTo does.
#pragma once

#include <windows.h>

#include "skin/draw/skin_palette.h"

namespace kx {

// Draws the left, top, right and bottom edge lines of `rect` in that order,
// each in its own colour, with the style and width of the DC's current pen.
// The top-left pixel ends in the top colour, the top-right in the right
// colour, both bottom corners in the bottom colour. The DC's pen is put back.
void DrawEdges(HDC dc, const RECT& rect, const EdgeColors& colors);

// Draws the chosen sides of the outline of `rect` with the DC's current pen;
// with all four, every outline pixel is drawn exactly once (safe for XOR pens).
// Leaves the current position where the walk ends.
void DrawSides(HDC dc, const RECT& rect, bool left, bool top, bool right, bool bottom);

}  // namespace kx
