#include "skin/system_color.h"

#include "framework/gdi_handles.h"

namespace kx {

Color ResolveColor(Color c) {
  if (!IsSystemColor(c)) return c;
  return ::GetSysColor(SystemColorIndex(c));
}

void FillSolid(HDC dc, const RECT& rect, Color c) {
  OwnedBrush brush(::CreateSolidBrush(ResolveColor(c)));
  if (!brush) return;
  ::FillRect(dc, &rect, brush.get());
}

}  // namespace kx
