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

// The description with its lengths (and its children's) scaled to `dpi`.
TFormNode ScaleFormNode(const TFormNode& design, int dpi);

}  // namespace kx
