#include "skin/controls/progress_layout.h"

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

// numerator / denominator to the nearest integer, halves to even; both
// non-negative. Integers, because 0.7 and 0.55 have no exact binary double:
// 5 x 0.7 must be the half 3.5, not a hair below it.
int DivideHalfToEven(int numerator, int denominator) {
  const int quotient = numerator / denominator;
  const int twiceRest = 2 * (numerator % denominator);
  if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0)) return quotient + 1;
  return quotient;
}

}  // namespace

BlockSize ProgressBlockSize(int clientHeight, int dpi) {
  const int height = std::max(0, clientHeight - 2 * ProgressInnerMargin(dpi));
  return {DivideHalfToEven(height * 7, 10), height};
}

int BlockSplitRow(int top, int bottom) {
  return (top + bottom) * 55 / 100;  // C++ division truncates toward zero
}

double ProgressFraction(int low, int high, int position) {
  if (high == low) return 1.0;
  const double fraction =
      (static_cast<double>(position) - low) / (static_cast<double>(high) - low);
  return std::clamp(fraction, 0.0, 1.0);
}

int ProgressFilled(int innerWidth, double fraction) {
  // nearbyint follows the default rounding mode: nearest, halves to even.
  return static_cast<int>(std::nearbyint(innerWidth * fraction));
}

int ProgressSlots(int width, int pitch) { return (width + pitch - 1) / pitch; }

void TurnMarquee(MarqueeWalk& walk, int slots) {
  if (walk.pos < 0) {
    walk.pos = 1;
  } else if (walk.pos > slots - MarqueeLength) {
    walk.pos = static_cast<std::int16_t>(slots - MarqueeLength - 1);
  } else {
    return;
  }
  walk.step = static_cast<std::int16_t>(-walk.step);
}

}  // namespace kx
