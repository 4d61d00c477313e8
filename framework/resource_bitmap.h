// Bitmaps by resource name, the way the program's windows and skin load
// them: from the module's picture bundle (framework/picture_bundle.h) when it
// holds the name, else from the module's own BITMAP resources. Either way the
// result is a DIB section in the picture's own format, as LoadImageA with
// LR_CREATEDIBSECTION gives it.
//
// A module's bundle is decoded the first time one of its pictures is asked
// for and kept until the program ends; a bundle that cannot be read counts as
// none, so its pictures are simply not found.
#pragma once

#include <windows.h>

#include <string>

#include "framework/gdi_handles.h"

namespace kx {

// Null when the module has no picture of that name.
OwnedBitmap LoadResourceBitmap(HINSTANCE module, const std::string& name);

}  // namespace kx
