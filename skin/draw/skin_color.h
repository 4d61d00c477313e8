// Colour values of the skin engine and the arithmetic on them. No window
// code here, so the arithmetic builds and is tested natively as well.
#pragma once

#include <cstdint>

namespace kx {

// Red in the lowest byte, then green, then blue (the COLORREF layout). A top
// byte of 0x80 makes the value a reference to a system colour whose index is
// the low byte; it must be resolved before its channels mean anything.
using Color = std::uint32_t;

constexpr Color MakeColor(int red, int green, int blue) {
  return (static_cast<Color>(red) & 0xFF) | ((static_cast<Color>(green) & 0xFF) << 8) |
         ((static_cast<Color>(blue) & 0xFF) << 16);
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr Color SystemColor(int index) { return 0x80000000u | (static_cast<Color>(index) & 0xFF); }
constexpr bool IsSystemColor(Color c) { return (c >> 24) == 0x80; }
constexpr int SystemColorIndex(Color c) { return static_cast<int>(c & 0xFF); }

// The colour at `index` of a linear blend in `steps` steps, each channel
// truncated; white when steps is 0. Both colours must be RGB values.
Color BlendColor(Color from, Color to, int steps, int index);

// The smallest of the three signed channel differences `second - first`.
int ColorDistance(Color first, Color second);

// The grey of equal brightness (0.299 R + 0.587 G + 0.114 B, halves to even).
// The argument must be an RGB value.
Color GrayColor(Color c);

}  // namespace kx
