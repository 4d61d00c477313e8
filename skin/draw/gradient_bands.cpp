#include "skin/draw/gradient_bands.h"

#include <algorithm>

namespace kx {

int GradientStepCount(Color from, Color to, int steps) {
  if (steps > 0) return steps;
  const int distance = ColorDistance(from, to);
  return distance > 0 ? distance : 40;
}

std::vector<GradientBand> GradientBands(int begin, int end, int steps) {
  std::vector<GradientBand> bands;
  const double width = (static_cast<double>(end) - begin) / steps;
  double pos = begin;
  // The index bound ends the walk even where a tiny band width no longer
  // moves a large position forward.
  for (long long index = 0; end > pos && index <= steps; ++index) {
    const int first = static_cast<int>(pos);
    // The catch-up band would reach a band width past the far edge.
    const int last = std::min(static_cast<int>(pos + width), end);
    if (first < last) bands.push_back({first, last, static_cast<int>(index)});
    pos += width;
  }
  return bands;
}

}  // namespace kx
