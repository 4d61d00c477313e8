/*
 * Splits the rectangle into bands along one axis with GradientBands and fills each band with the
 * BlendColor of its index, after resolving and ordering the two colours.
 */
#include "skin/draw/gradient_fill.h"

#include <utility>

#include "skin/draw/gradient_bands.h"
#include "skin/draw/system_color.h"

namespace kx {

void GradientFill(HDC dc, const RECT& rect, int direction, Color from, Color to, int steps) {
  if (direction < kGradientFromLeft || direction > kGradientFromBottom) return;
  from = ResolveColor(from);
  to = ResolveColor(to);
  // Bands always run from the left or top, so for the opposite edges the two colours trade places.
  if (direction == kGradientFromRight || direction == kGradientFromBottom) std::swap(from, to);
  // The colours are resolved by now, so ColorDistance sees real RGB channels.
  steps = GradientStepCount(from, to, steps);

  const bool across = direction == kGradientFromLeft || direction == kGradientFromRight;
  const auto bands = across ? GradientBands(rect.left, rect.right, steps)
                            : GradientBands(rect.top, rect.bottom, steps);
  for (const GradientBand& band : bands) {
    RECT part = rect;
    if (across) {
      part.left = band.begin;
      part.right = band.end;
    } else {
      part.top = band.begin;
      part.bottom = band.end;
    }
    FillSolid(dc, part, BlendColor(from, to, steps, band.index));
  }
}

}  // namespace kx
