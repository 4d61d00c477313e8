#include "skin/draw/skin_font.h"

#include <cstring>

namespace kx {
namespace {

OwnedFont& SharedFont() {
  static OwnedFont font;
  return font;
}

// Points become a character height in pixels at the screen's resolution, as
// negative: a height without the internal leading.
LONG HeightForPoints(int points) {
  int pixelsPerInch = 96;
  const WindowDC screen = WindowDC::Client(nullptr);
  if (screen) pixelsPerInch = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
  return -::MulDiv(points, pixelsPerInch, 72);
}

}  // namespace

void CreateSkinFont() {
  if (SharedFont()) return;
  LOGFONTA description{};
  description.lfHeight = HeightForPoints(kSkinFontPoints);
  description.lfWeight = FW_NORMAL;
  description.lfCharSet = DEFAULT_CHARSET;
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
