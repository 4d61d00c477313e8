// One 96-dpi design drawn at any screen resolution: every length, font
// height and offset of the design goes through the same rounding, so the
// pieces of a layout stay together at every scale.
#pragma once

#include <cstdint>
#include <string>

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

// The scales, in percent, the artwork is painted at (resources/make_bitmaps.py
// names a picture at 125 % NAME@125).
inline constexpr int kArtScales[] = {100, 125, 150, 200};

// The artwork for `dpi`: the smallest scale at or above the screen's, where
// one at most 4 % short counts as at it; above the largest, the largest.
// Pictures are drawn at their own size, never stretched: at most 4 % small.
constexpr int ArtScaleFor(int dpi) {
  for (int scale : kArtScales)
    if (int64_t{scale} * 104 * kDesignDpi >= int64_t{dpi} * 100 * 100) return scale;
  return kArtScales[sizeof kArtScales / sizeof kArtScales[0] - 1];
}

// The name of picture `name` painted for `dpi`.
inline std::string ScaledArtName(const std::string& name, int dpi) {
  const int scale = ArtScaleFor(dpi);
  return scale == 100 ? name : name + "@" + std::to_string(scale);
}

}  // namespace kx
