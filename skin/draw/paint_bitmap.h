// Off-screen pictures of the skin controls: a 32-bit bitmap whose pixels are
// exactly the colours drawn into it, whatever the screen's depth, and a
// scoped DC to draw into it or copy from it.
#pragma once

#include <windows.h>

#include "framework/gdi_handles.h"
#include "skin/draw/skin_color.h"

namespace kx {

class PaintBitmap {
 public:
  PaintBitmap() = default;
  PaintBitmap(const PaintBitmap&) = delete;
  PaintBitmap& operator=(const PaintBitmap&) = delete;

  // A new picture of that size, all in `fill`; empty when a side is not
  // positive.
  void SetSize(int width, int height, Color fill);
  bool Empty() const { return !handle_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  HBITMAP Handle() const { return handle_.get(); }

 private:
  OwnedBitmap handle_;
  int width_ = 0;
  int height_ = 0;
};

// A memory DC with the bitmap selected while the scope lasts.
class BitmapDC {
 public:
  explicit BitmapDC(const PaintBitmap& bitmap) : BitmapDC(bitmap.Handle()) {}
  explicit BitmapDC(HBITMAP bitmap);
  BitmapDC(const BitmapDC&) = delete;
  BitmapDC& operator=(const BitmapDC&) = delete;
  HDC get() const { return dc_.get(); }
  // False when there is no DC or the bitmap could not be selected.
  explicit operator bool() const { return dc_ && static_cast<bool>(selected_); }

 private:
  MemoryDC dc_;
  ScopedSelect selected_;  // declared after the DC: let go of before it is deleted
};

}  // namespace kx
