// Saves a DC's state (clipping, selected objects, modes) and restores it when
// the scope ends, for painters that narrow the clipping of a DC they were lent.
#pragma once

#include <windows.h>

namespace kx {

class SavedDC {
 public:
  explicit SavedDC(HDC dc) noexcept : dc_(dc), saved_(::SaveDC(dc)) {}
  ~SavedDC() {
    if (saved_ != 0) ::RestoreDC(dc_, saved_);
  }
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;

 private:
  HDC dc_;
  int saved_;
};

}  // namespace kx
