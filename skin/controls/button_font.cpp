#include "skin/controls/button_font.h"

#include <cstring>
#include <utility>

namespace kx {

void TFontChange::SetFace(const std::string& face) {
  std::memset(description_.lfFaceName, 0, sizeof description_.lfFaceName);
  std::strncpy(description_.lfFaceName, face.c_str(), LF_FACESIZE - 1);
}

void TFontChange::SetPoints(int points, int dpi) {
  // Negative: a character height, without the internal leading.
  description_.lfHeight = -::MulDiv(points, dpi, 72);
}

void TFontChange::SetFlags(unsigned flags) {
  description_.lfWeight = (flags & kFontFlagBold) ? FW_BOLD : FW_NORMAL;
  description_.lfItalic = (flags & kFontFlagItalic) ? TRUE : FALSE;
  description_.lfUnderline = (flags & kFontFlagUnderline) ? TRUE : FALSE;
  description_.lfStrikeOut = (flags & kFontFlagStrikeOut) ? TRUE : FALSE;
}

TButtonFont::TButtonFont(HFONT font, int height) {
  if (font == nullptr || ::GetObjectA(font, sizeof description_, &description_) == 0) return;
  description_.lfHeight = height;
  handle_.reset(::CreateFontIndirectA(&description_));
}

void TButtonFont::Assign(const LOGFONTA& description) {
  // The same description again (a button without font properties): the
  // font in hand serves, no second one is made.
  if (handle_ && std::memcmp(&description, &description_, sizeof description) == 0) return;
  OwnedFont made(::CreateFontIndirectA(&description));
  if (!made) return;
  description_ = description;
  handle_ = std::move(made);
}

}  // namespace kx
