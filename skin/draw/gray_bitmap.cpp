/*
 * Greys a bitmap in place by selecting it into a screen-compatible memory DC and rewriting it one
 * pixel at a time.
 */
#include "skin/draw/gray_bitmap.h"

#include "framework/gdi_handles.h"
#include "skin/draw/system_color.h"

namespace kx {

void GrayBitmap(HBITMAP bitmap, Color key, Color replacement) {
  BITMAP info{};
  if (::GetObject(bitmap, sizeof info, &info) == 0) return;
  MemoryDC dc(::CreateCompatibleDC(nullptr));
  if (!dc) return;
  ScopedSelect selected(dc.get(), bitmap);
  if (!selected) return;

  // Resolved once, outside the loop, while `key` stays unresolved for the comparison.
  const Color fill = ResolveColor(replacement);
  for (int y = 0; y < info.bmHeight; ++y) {
    for (int x = 0; x < info.bmWidth; ++x) {
      const COLORREF pixel = ::GetPixel(dc.get(), x, y);
      ::SetPixelV(dc.get(), x, y, pixel == key ? fill : GrayColor(pixel));
    }
  }
}

}  // namespace kx
