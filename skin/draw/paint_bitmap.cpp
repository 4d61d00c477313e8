/*
 * SetSize replaces the picture with a fresh top-down DIB and paints it through a BitmapDC.
 */
#include "skin/draw/paint_bitmap.h"

#include "skin/draw/system_color.h"

namespace kx {
void PaintBitmap::SetSize(int width, int height, Color fill) {
  // Cleared first, so a failed creation leaves an empty 0 by 0 picture.
  handle_.reset();
  width_ = 0;
  height_ = 0;
  if (width <= 0 || height <= 0) return;
  handle_ = CreateTopDownDib(width, height);
  if (!handle_) return;
  width_ = width;
  height_ = height;
  BitmapDC dc(*this);
  if (dc) FillSolid(dc.get(), RECT{0, 0, width, height}, fill);
}

BitmapDC::BitmapDC(HBITMAP bitmap)
    : dc_(::CreateCompatibleDC(nullptr)), selected_(dc_.get(), bitmap) {}

}  // namespace kx
