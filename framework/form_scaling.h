// Form descriptions are drawn at 96 dpi; a form is built from its
// description with every length of the design scaled to the dpi of the
// screen it opens on, and laid out again from the design when it moves to
// a screen of another dpi.
#pragma once

#include <string>

#include "framework/form_description.h"

namespace kx {

// Whether a property holds a length in design pixels: places, sizes,
// constraints, border widths and font heights.
bool IsDesignLength(const std::string& property);

// The face a description's font takes at `dpi`: "MS Sans Serif" is a
// bitmap font of a few fixed sizes (it would not grow past 16 pixels), so
// above 96 dpi its TrueType twin, "Microsoft Sans Serif", draws the text.
std::string FaceAtDpi(const std::string& face, int dpi);

// The description with its lengths (and its children's) scaled to `dpi`,
// and its faces the ones for that dpi.
TFormNode ScaleFormNode(const TFormNode& design, int dpi);

}  // namespace kx
