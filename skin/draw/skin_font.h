// The skin's shared default font.
#pragma once

#include <windows.h>

#include "framework/gdi_handles.h"

namespace kx {

inline constexpr char kSkinFontFace[] = "Tahoma";
inline constexpr int kSkinFontPoints = 8;

// Made when the skin engine starts and destroyed when it stops; calling
// either twice does no harm.
void CreateSkinFont();
void DestroySkinFont();

// The shared font, or null outside that span. Users select it or copy it
// (CopyFont); none of them deletes it.
HFONT SkinFont();

// A new font with the same description, for a control that changes its own.
OwnedFont CopyFont(HFONT font);

}  // namespace kx
