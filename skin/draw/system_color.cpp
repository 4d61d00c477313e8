/*
 * Thin GDI helpers: each one resolves skin colours to RGB before making a brush or pen.
 */
#include "skin/draw/system_color.h"

#include "framework/gdi_handles.h"
#include "framework/graphics.h"

namespace kx {

Color ResolveColor(Color c) { return ColorToRGB(c); }

void FillSolid(HDC dc, const RECT& rect, Color c) {
  OwnedBrush brush(::CreateSolidBrush(ResolveColor(c)));
  if (!brush) return;
  ::FillRect(dc, &rect, brush.get());
}

void DrawFramedRect(HDC dc, const RECT& rect, Color outline, Color inside) {
  OwnedPen pen(::CreatePen(PS_SOLID, 1, ResolveColor(outline)));
  OwnedBrush brush(::CreateSolidBrush(ResolveColor(inside)));
  // Declared after the pen and brush, so the selections are undone before those objects are
  // destroyed.
  const ScopedSelect selectPen(dc, pen.get());
  const ScopedSelect selectBrush(dc, brush.get());
  ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

}  // namespace kx
