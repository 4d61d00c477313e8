// One 96-dpi design drawn at any screen resolution: every length, font
// height and offset of the design goes through the same rounding, so the
// pieces of a layout stay together at every scale.
#pragma once

#include <cstdint>

namespace kx {

inline constexpr int kDesignDpi = 96;

// `design` pixels at 96 dpi as pixels at `dpi`, to the nearest pixel with
// halves away from zero (as MulDiv rounds); negative font heights keep
// their sign. 96 dpi gives the design unchanged.
constexpr int ScaleToDpi(int design, int dpi) {
  const int64_t product = static_cast<int64_t>(design) * dpi;
  const int64_t half = kDesignDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi : -((-product + half) / kDesignDpi));
}

// A dpi a screen may report: anything below 1 (a failed query) is the design's.
constexpr int UsableDpi(int dpi) { return dpi > 0 ? dpi : kDesignDpi; }

}  // namespace kx
