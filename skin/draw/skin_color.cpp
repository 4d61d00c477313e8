#include "skin/draw/skin_color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kx {
namespace {

// Truncates toward zero; going through 64 bits keeps an out-of-range index
// from overflowing before the low byte is taken.
int BlendChannel(int from, int to, int steps, int index) {
  const double delta = static_cast<double>(to - from) / steps;
  return static_cast<int>(static_cast<std::int64_t>(std::trunc(from + index * delta)));
}

}  // namespace

Color BlendColor(Color from, Color to, int steps, int index) {
  if (steps == 0) return MakeColor(255, 255, 255);
  return MakeColor(BlendChannel(RedOf(from), RedOf(to), steps, index),
                   BlendChannel(GreenOf(from), GreenOf(to), steps, index),
                   BlendChannel(BlueOf(from), BlueOf(to), steps, index));
}

int ColorDistance(Color first, Color second) {
  return std::min(std::min(RedOf(second) - RedOf(first), GreenOf(second) - GreenOf(first)),
                  BlueOf(second) - BlueOf(first));
}

Color GrayColor(Color c) {
  const double y = 0.299 * RedOf(c) + 0.587 * GreenOf(c) + 0.114 * BlueOf(c);
  // nearbyint follows the default rounding mode: nearest, halves to even.
  const int grey = static_cast<int>(std::nearbyint(y));
  return MakeColor(grey, grey, grey);
}

}  // namespace kx
