// A skinned button that may show an image beside its caption: the image a
// host names in "KXSKIN_BTNIMAGE", and a grey copy of it for the disabled
// look. The base of push buttons, check boxes and radio buttons.
#pragma once

#include <windows.h>

#include <cstdint>

#include "skin/controls/button_bitmap.h"
#include "skin/controls/skin_button_custom.h"

namespace kx {

class TSkinBitButton : public TSkinCustomButton {
 public:
  explicit TSkinBitButton(HWND window);
  ~TSkinBitButton() override;

  // Loads the image named by "KXSKIN_BTNIMAGE" (transparent), reads
  // "KXSKIN_BTNIMAGEALIGN" and "KXSKIN_BTNIMAGEMARGIN", then the font.
  void Initialize() override;

  // Keeps a copy of `bitmap` and a grey copy of that for the disabled look.
  void SetGlyph(const TSkinBitmap& bitmap);
  // The image, or its grey copy when not enabled, with its top-left corner
  // at (x, y); nothing without one.
  void DrawGlyph(HDC dc, int x, int y, bool enabled) const;

  const TSkinBitmap& Glyph() const { return glyph_; }
  const TSkinBitmap& DisabledGlyph() const { return disabledGlyph_; }
  std::int16_t ImageAlign() const { return imageAlign_; }
  std::int16_t ImageMargin() const { return imageMargin_; }

 private:
  TSkinBitmap glyph_;
  TSkinBitmap disabledGlyph_;
  std::int16_t imageAlign_ = 0;
  std::int16_t imageMargin_ = 0;
};

}  // namespace kx
