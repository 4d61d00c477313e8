/*
 * Turns colours into RGB and fills rectangles with a temporary solid brush.
 */
#include "skin/system_color.h"

#include "framework/gdi_handles.h"
#include "framework/graphics.h"

namespace kx {

Color ResolveColor(Color c) { return ColorToRGB(c); }

void FillSolid(HDC dc, const RECT& rect, Color c) {
  OwnedBrush brush(::CreateSolidBrush(ResolveColor(c)));
  if (!brush) return;
  ::FillRect(dc, &rect, brush.get());
}

}  // namespace kx
