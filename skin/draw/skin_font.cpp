/*
 * Keeps one shared normal-weight skin font made at the system dpi, and copies a font by reading
 * back its LOGFONT description.
 */
#include "skin/draw/skin_font.h"

#include <cstring>

#include "framework/dpi_scale.h"
#include "framework/screen_dpi.h"

namespace kx {
namespace {

OwnedFont& SharedFont() {
  static OwnedFont font;
  return font;
}

}  // namespace

// MulDiv rounds 8 points at 96 dpi, 10.67, up to 11 pixels, which is then scaled to `dpi` and
// negated to ask for character height.
int SkinFontHeightAt(int dpi) { return -ScaleToDpi(::MulDiv(kSkinFontPoints, kDesignDpi, 72), dpi); }

void CreateSkinFont() {
  if (SharedFont()) return;
  LOGFONTA description{};
  description.lfHeight = SkinFontHeightAt(SystemDpi());
  description.lfWeight = FW_NORMAL;
  description.lfCharSet = DEFAULT_CHARSET;
  // The zeroed description keeps the last byte as the terminator.
  std::strncpy(description.lfFaceName, kSkinFontFace, LF_FACESIZE - 1);
  SharedFont().reset(::CreateFontIndirectA(&description));
}

void DestroySkinFont() { SharedFont().reset(); }

HFONT SkinFont() { return SharedFont().get(); }

OwnedFont CopyFont(HFONT font) {
  LOGFONTA description{};
  if (font == nullptr || ::GetObjectA(font, sizeof description, &description) == 0) return {};
  return OwnedFont(::CreateFontIndirectA(&description));
}

}  // namespace kx
