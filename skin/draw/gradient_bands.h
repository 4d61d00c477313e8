// Where the bands of a gradient fill fall along one axis. Kept apart from the
// painting so the floating-point walk can be checked without a device.
#pragma once

#include <vector>

#include "skin/draw/skin_color.h"

namespace kx {

struct GradientBand {
  int begin;  // first pixel of the band
  int end;    // one past its last pixel
  int index;  // blend position, for BlendColor
};

// `steps` when positive, else the colours' ColorDistance when that is
// positive, else 40: never a count to divide by that is not positive.
int GradientStepCount(Color from, Color to, int steps);

// The bands from `begin` to `end` in `steps` (> 0) equal widths, each edge the
// accumulated floating-point position truncated. When rounding leaves the
// position just short of `end` after `steps` bands, one more band with index
// `steps` covers the rest. Empty bands are left out.
std::vector<GradientBand> GradientBands(int begin, int end, int steps);

}  // namespace kx
