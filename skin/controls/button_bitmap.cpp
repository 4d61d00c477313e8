/*
 * Holds one bitmap loaded from the program's resources with its size and a transparency flag.
 * Assign makes a separate pixel copy, Pixel reads one point, and Draw blits the whole picture,
 * keying out the bottom-left pixel's colour when transparent.
 */
#include "skin/controls/button_bitmap.h"

#include <utility>

#include "framework/resource_bitmap.h"
#include "platform/file_io.h"
#include "skin/draw/paint_bitmap.h"

namespace kx {
void TSkinBitmap::LoadFromResourceName(const std::string& name) {
  OwnedBitmap loaded = LoadResourceBitmap(::GetModuleHandleA(nullptr), name);
  if (!loaded) throw Error("Bitmap resource \"" + name + "\" not found");
  // The held bitmap and size change only after a successful load, so a missing resource leaves the
  // old picture as it was.
  handle_ = std::move(loaded);
  BITMAP info{};
  ::GetObjectA(handle_.get(), sizeof info, &info);
  width_ = info.bmWidth;
  height_ = info.bmHeight;
}

void TSkinBitmap::Assign(const TSkinBitmap& other) {
  Clear();
  transparent_ = other.transparent_;
  if (other.Empty()) return;
  OwnedBitmap copy = CreateTopDownDib(other.width_, other.height_);
  // If the copy or either memory DC cannot be made, the bitmap stays cleared, though the other's
  // transparency has already been taken.
  if (!copy) return;
  {
    const BitmapDC from(other.handle_.get());
    const BitmapDC to(copy.get());
    if (!from || !to) return;
    ::BitBlt(to.get(), 0, 0, other.width_, other.height_, from.get(), 0, 0, SRCCOPY);
  }
  handle_ = std::move(copy);
  width_ = other.width_;
  height_ = other.height_;
}

void TSkinBitmap::Clear() {
  handle_.reset();
  width_ = 0;
  height_ = 0;
}

COLORREF TSkinBitmap::Pixel(int x, int y) const {
  if (!handle_ || x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  const BitmapDC dc(handle_.get());
  return dc ? ::GetPixel(dc.get(), x, y) : CLR_INVALID;
}

void TSkinBitmap::Draw(HDC target, int x, int y) const {
  if (!handle_) return;
  const BitmapDC source(handle_.get());
  if (!source) return;
  if (!transparent_) {
    ::BitBlt(target, x, y, width_, height_, source.get(), 0, 0, SRCCOPY);
    return;
  }
  // The key is read from the source on every draw, so changing the bitmap in place changes the
  // transparent colour too.
  const COLORREF key = ::GetPixel(source.get(), 0, height_ - 1);
  ::GdiTransparentBlt(target, x, y, width_, height_, source.get(), 0, 0, width_, height_, key);
}

}  // namespace kx
