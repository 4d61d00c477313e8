// The bitmaps of the skinned buttons: check marks, combo arrows and button
// images, loaded by name from the program's resources. A transparent bitmap
// leaves out the colour of its bottom-left pixel when drawn.
#pragma once

#include <windows.h>

#include <string>

#include "framework/gdi_handles.h"

namespace kx {

class TSkinBitmap {
 public:
  TSkinBitmap() = default;
  TSkinBitmap(const TSkinBitmap&) = delete;
  TSkinBitmap& operator=(const TSkinBitmap&) = delete;

  // The program's own bitmap resource of that name. Raises the bitmap
  // loader's Error when there is none.
  void LoadFromResourceName(const std::string& name);
  // A picture of its own with the other's pixels and transparency.
  void Assign(const TSkinBitmap& other);
  void Clear();

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }
  bool Empty() const { return !handle_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Not selected into any DC between calls, so it may be changed in place.
  HBITMAP Handle() const { return handle_.get(); }
  // CLR_INVALID outside the picture.
  COLORREF Pixel(int x, int y) const;

  // Top-left corner at (x, y); nothing when empty.
  void Draw(HDC dc, int x, int y) const;

 private:
  OwnedBitmap handle_;
  int width_ = 0;
  int height_ = 0;
  bool transparent_ = false;
};

}  // namespace kx
