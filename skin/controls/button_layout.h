// The arithmetic of the skinned buttons: which skin a button style gets, the
// font size a host asks for, where a button's image and caption go. Pure, so
// it builds and is tested natively as well.
#pragma once

#include <cstdint>

namespace kx {

// The skin class a native button gets from its type (the low four bits of
// its style). Group boxes, user and owner-drawn buttons stay native.
enum class TButtonSkin { None, Button, CheckBox, RadioBtn };
TButtonSkin ButtonSkinOfStyle(std::uint32_t style);

// "KXSKIN_FONTSIZE" holds points x 100: the nearest whole point, halves to
// even (1050 gives 10, 1150 gives 12). Only positive values mean a size.
int FontPointsFromHundredths(int hundredths);

// The caption alignments of DrawSkinText.
inline constexpr int kCaptionLeft = 0;
inline constexpr int kCaptionRight = 1;
inline constexpr int kCaptionCenter = 2;

// "KXSKIN_BTNIMAGEALIGN": 2 puts the image at the right, any other value at
// the left; 1 also centres the caption.
inline constexpr int kImageAlignCenterCaption = 1;
inline constexpr int kImageAlignRight = 2;

// The gap between image and caption when a margin places the image.
inline constexpr int kGlyphGap = 20;

// Centred when the margin is not positive or the image alignment asks for it,
// right-aligned beside an image at the right, else left-aligned.
int CaptionAlignment(int imageAlign, int imageMargin);

struct GlyphInput {
  int clientWidth = 0;
  int clientHeight = 0;
  int glyphWidth = 0;
  int glyphHeight = 0;
  int captionWidth = 0;  // the caption's extent in the button's font
  int imageAlign = 0;
  int imageMargin = 0;
};

struct GlyphPlacement {
  int x = 0;
  int y = 0;
  int textLeftCut = 0;   // the caption area loses this much at the left
  int textRightCut = 0;  // and this much at the right
};

// A positive margin puts the image that far from its side with the caption
// beside it; otherwise image and caption are centred together. Every halving
// truncates toward zero.
GlyphPlacement PlaceGlyph(const GlyphInput& in);

// The first row of a face's lower part: (top + bottom) x 0.55, truncated.
int FaceSplitRow(int top, int bottom);

// Check box and radio button lengths at a dpi: the 96-dpi design's scaled
// by the one rule (framework/dpi_scale.h).
struct CheckMetrics {
  int boxRow;       // both boxes are centred as if this high (13)
  int captionLeft;  // the caption starts here, right of the box (19)
  int captionTop;   // the caption's area starts this far down (2)
  int captionCut;   // and ends this far above the bottom (4)
  int focusGrow;    // the focus rectangle surrounds the caption by this (2)
};
CheckMetrics CheckMetricsAt(int dpi);

// Combo box lengths at a dpi. `thumb96` is the system's scroll-bar thumb
// width at 96 dpi (SM_CXHTHUMB), the arrow button's design width.
struct ComboMetrics {
  int thumb;        // the arrow button's width, with its 1-pixel overlap
  int buttonInset;  // the arrow button inside the frame (2)
  int arrowDrop;    // the arrow sits this far below the middle (1)
  int fieldInset;   // the text field inside the frame (3)
  int textInset;    // the text inside the field (1)
};
ComboMetrics ComboMetricsAt(int thumb96, int dpi);

}  // namespace kx
