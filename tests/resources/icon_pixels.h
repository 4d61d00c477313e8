// An icon as a person sees it: drawn at a size onto a fixed background and
// read back pixel by pixel, so two icons compare by what they show.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/gdi_handles.h"

namespace kx::test {

inline std::vector<COLORREF> IconPixels(HICON icon, int side) {
  const WindowDC screen = WindowDC::Client(nullptr);
  const MemoryDC dc(CreateCompatibleDC(screen.get()));
  const OwnedBitmap bitmap(CreateCompatibleBitmap(screen.get(), side, side));
  const ScopedSelect selected(dc.get(), bitmap.get());
  const OwnedBrush background(CreateSolidBrush(RGB(0xFF, 0x00, 0xFF)));
  const RECT all{0, 0, side, side};
  FillRect(dc.get(), &all, background.get());
  std::vector<COLORREF> pixels;
  if (!DrawIconEx(dc.get(), 0, 0, icon, side, side, 0, nullptr, DI_NORMAL)) return pixels;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) pixels.push_back(GetPixel(dc.get(), x, y));
  return pixels;
}

}  // namespace kx::test
