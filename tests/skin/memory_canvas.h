// An off-screen 32-bit picture to paint into and probe pixel by pixel.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/gdi_handles.h"
#include "skin/draw/skin_color.h"

namespace kx::test {

// A top-down 32-bit DIB section: GetPixel gives back exactly what was drawn.
OwnedBitmap MakeDib(int width, int height);

class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height, Color background);

  HDC dc() const { return dc_.get(); }
  HBITMAP bitmap() const { return bitmap_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  Color Pixel(int x, int y) const { return ::GetPixel(dc_.get(), x, y); }
  void SetPixel(int x, int y, Color c) { ::SetPixelV(dc_.get(), x, y, c); }

  // Compares the picture with rows of characters: a character found in
  // `names` stands for the colour at the same place in `colors`, any other
  // (and every pixel past the rows) for the background. Returns the
  // mismatches, one a line; empty when the picture matches.
  std::string Differences(const std::vector<std::string>& rows,
                          const std::string& names, const std::vector<Color>& colors) const;

 private:
  int width_;
  int height_;
  Color background_;
  MemoryDC dc_;
  OwnedBitmap bitmap_;
  ScopedSelect selected_;
};

}  // namespace kx::test
