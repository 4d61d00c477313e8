// The font a skinned button paints its caption with: its own copy of the
// skin's default font, which a host may give another face, size and style.
#pragma once

#include <windows.h>

#include <string>

#include "framework/gdi_handles.h"

namespace kx {

// "KXSKIN_FONTFLAGS" bits.
inline constexpr unsigned kFontFlagBold = 1;
inline constexpr unsigned kFontFlagItalic = 2;
inline constexpr unsigned kFontFlagUnderline = 4;
inline constexpr unsigned kFontFlagStrikeOut = 8;

// A font description being changed before the font is made again.
class TFontChange {
 public:
  explicit TFontChange(const LOGFONTA& from) : description_(from) {}
  void SetFace(const std::string& face);
  // Whole points at `dpi` pixels per inch.
  void SetPoints(int points, int dpi);
  // The style is cleared first, then set from the flag bits.
  void SetFlags(unsigned flags);
  const LOGFONTA& Description() const { return description_; }

 private:
  LOGFONTA description_;
};

class TButtonFont {
 public:
  // A copy of `font` with the character height `height` (negative, as a
  // LOGFONT's); none when `font` is null.
  TButtonFont(HFONT font, int height);

  HFONT Handle() const { return handle_.get(); }
  explicit operator bool() const { return static_cast<bool>(handle_); }
  const LOGFONTA& Description() const { return description_; }

  // Makes the font anew from the description; the old one goes only once
  // the new one exists.
  void Assign(const LOGFONTA& description);

 private:
  LOGFONTA description_{};
  OwnedFont handle_;
};

}  // namespace kx
