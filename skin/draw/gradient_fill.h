// Gradient fills of skin faces and caption bars.
#pragma once

#include <windows.h>

#include "skin/draw/skin_color.h"

namespace kx {

// Which edge the first colour starts at.
inline constexpr int kGradientFromLeft = 0;
inline constexpr int kGradientFromTop = 1;
inline constexpr int kGradientFromRight = 2;
inline constexpr int kGradientFromBottom = 3;

// Fills `rect` with bands of colour blended from `from` to `to`. Steps <= 0
// take the colours' ColorDistance, or 40 when that is not positive. Any other
// direction draws nothing. Nothing outside `rect` is painted.
void GradientFill(HDC dc, const RECT& rect, int direction, Color from, Color to, int steps);

}  // namespace kx
