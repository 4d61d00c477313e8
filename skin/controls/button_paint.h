// The drawing procedures the skinned buttons share: the caption, the face of
// a push button (also the arrow button of a combo box), framed rectangles and
// the dotted focus rectangle. Each works on a copy of the rectangle and puts
// back every pen and brush it selects.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "skin/draw/skin_color.h"
#include "skin/controls/skin_control.h"

namespace kx {

// The fixed colours of this family that the palette has no entry for.
inline constexpr Color kFaceSideLine = MakeColor(0xFF, 0xFF, 0xFF);
inline constexpr Color kComboFocusedField = MakeColor(0xB2, 0xB4, 0xBF);

// Word-wrapped text in the DC's current font, centred vertically as a block;
// `alignment` is kCaptionLeft, kCaptionRight or kCaptionCenter. Ampersands
// underline the next character. Disabled text is embossed: once in the
// button-highlight colour one pixel down and right, then in clSkinTextDisabled.
// Leaves the DC's background mode transparent and its text colour changed.
void DrawSkinText(HDC dc, const RECT& rect, const WideString& text, int alignment, bool enabled);

// A push-button face by state: outline, inside, and for an enabled face at
// rest or hot a lower part and white side lines. `color` replaces the
// resting face's colours (its lower part a little darker); the hot face
// ignores it.
void PaintButtonFace(HDC dc, const RECT& rect, TSkinState state, bool hot,
                     std::optional<Color> color);

// The system's dotted focus rectangle: an inverting pattern, so drawing it
// twice takes it away again.
void DrawDottedFocus(HDC dc, const RECT& rect);

}  // namespace kx
