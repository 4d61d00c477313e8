/*
 * Pure arithmetic for the skinned button family. It maps a button style to a skin, rounds host
 * font sizes and chooses the caption alignment. It also places an image beside its caption and
 * scales the fixed 96-dpi lengths of check boxes and combo boxes through ScaleToDpi.
 */
#include "skin/controls/button_layout.h"

#include "framework/dpi_scale.h"

namespace kx {

TButtonSkin ButtonSkinOfStyle(std::uint32_t style) {
  switch (style & 0xF) {
    case 0:  // BS_PUSHBUTTON
    case 1:  // BS_DEFPUSHBUTTON
      return TButtonSkin::Button;
    case 2:  // BS_CHECKBOX
    case 3:  // BS_AUTOCHECKBOX
    case 5:  // BS_3STATE
    case 6:  // BS_AUTO3STATE
      return TButtonSkin::CheckBox;
    case 4:  // BS_RADIOBUTTON
    case 9:  // BS_AUTORADIOBUTTON
      return TButtonSkin::RadioBtn;
    default:
      return TButtonSkin::None;
  }
}

int FontPointsFromHundredths(int hundredths) {
  // Integers: a half must be exactly a half.
  const int quotient = hundredths / 100;
  const int rest = hundredths % 100;
  // Example: 1050 gives quotient 10, rest 50, even, so 10; 1150 gives 11, rest 50, odd, so 12;
  // 1051 gives 11.
  if (rest > 50 || (rest == 50 && quotient % 2 != 0)) return quotient + 1;
  return quotient;
}

int CaptionAlignment(int imageAlign, int imageMargin) {
  if (imageMargin <= 0 || imageAlign == kImageAlignCenterCaption) return kCaptionCenter;
  if (imageAlign == kImageAlignRight) return kCaptionRight;
  return kCaptionLeft;
}

GlyphPlacement PlaceGlyph(const GlyphInput& in) {
  GlyphPlacement out;
  out.y = (in.clientHeight - in.glyphHeight) / 2;
  const bool byMargin = in.imageMargin > 0;
  const int gap = byMargin ? kGlyphGap : 0;
  if (in.imageAlign == kImageAlignRight) {
    out.x = byMargin ? in.clientWidth - in.imageMargin
                     : (in.captionWidth + in.clientWidth - in.glyphWidth) / 2;
    out.textRightCut = in.glyphWidth + gap;
  } else {
    // Centred example: client 100, caption 40 and glyph 16 put a left image at (100 - 40 - 16) / 2
    // = 22, so image and caption share the middle.
    out.x = byMargin ? in.imageMargin
                     : (in.clientWidth - in.captionWidth - in.glyphWidth) / 2;
    out.textLeftCut = in.glyphWidth + gap;
  }
  return out;
}

int FaceSplitRow(int top, int bottom) {
  return (top + bottom) * 55 / 100;  // C++ division truncates toward zero
}

CheckMetrics CheckMetricsAt(int dpi) {
  return {ScaleToDpi(13, dpi), ScaleToDpi(19, dpi), ScaleToDpi(2, dpi), ScaleToDpi(4, dpi),
          ScaleToDpi(2, dpi)};
}

ComboMetrics ComboMetricsAt(int thumb96, int dpi) {
  return {ScaleToDpi(thumb96, dpi), ScaleToDpi(2, dpi), ScaleToDpi(1, dpi), ScaleToDpi(3, dpi),
          ScaleToDpi(1, dpi)};
}

}  // namespace kx
