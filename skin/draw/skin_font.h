// The skin's shared default font.
#pragma once

#include <windows.h>

#include "framework/gdi_handles.h"

namespace kx {

inline constexpr char kSkinFontFace[] = "Tahoma";
inline constexpr int kSkinFontPoints = 8;

// The font's character height (negative, without the internal leading) at
// `dpi`: its 8 points at 96 dpi, 11 pixels, scaled like every other length
// of the design.
int SkinFontHeightAt(int dpi);

// Made at the system's dpi when the skin engine starts and destroyed when it stops; calling
// either twice does no harm.
void CreateSkinFont();
void DestroySkinFont();

// The shared font, or null outside that span. Users select it or copy it
// (CopyFont); none of them deletes it.
HFONT SkinFont();

// A new font with the same description, for a control that changes its own.
OwnedFont CopyFont(HFONT font);

}  // namespace kx
