/*
 * Derives a dpi-specific copy of a 96-dpi description. It copies the tree, rescales integer values
 * of the length properties named by IsDesignLength, and maps font faces through FaceAtDpi,
 * recursing into every child.
 */
#include "framework/form_scaling.h"

#include <array>

#include "framework/dpi_scale.h"

namespace kx {

bool IsDesignLength(const std::string& property) {
  static const std::array<const char*, 12> kLengths = {
      "Left",          "Top",           "Width",                "Height",
      "ClientWidth",   "ClientHeight",  "Constraints.MinWidth", "Constraints.MinHeight",
      "Constraints.MaxWidth", "Constraints.MaxHeight", "BorderWidth", "Font.Height"};
  for (const char* name : kLengths)
    if (property == name) return true;
  return false;
}

std::string FaceAtDpi(const std::string& face, int dpi) {
  // The face is kept at exactly the design dpi, and also below it.
  return face == "MS Sans Serif" && dpi != kDesignDpi ? "Microsoft Sans Serif" : face;
}

TFormNode ScaleFormNode(const TFormNode& design, int dpi) {
  TFormNode scaled = design;
  for (auto& [name, value] : scaled.properties) {
    if (name == "Font.Name" && value.kind == TPropValue::String) value.text = FaceAtDpi(value.text, dpi);
    // Only integer values are scaled; a listed length written as another kind is left as it is.
    if (value.kind != TPropValue::Integer || !IsDesignLength(name)) continue;
    value.number = ScaleToDpi(static_cast<int>(value.number), dpi);
  }
  // Each child is replaced by the scaled copy of the copy made above.
  for (TFormNode& child : scaled.children) child = ScaleFormNode(child, dpi);
  return scaled;
}

}  // namespace kx
