// The two drawing procedures of the button family, on memory pictures:
// the push-button face by state and the caption text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/gdi_handles.h"
#include "skin/controls/button_layout.h"
#include "skin/controls/button_paint.h"
#include "skin/draw/hsv.h"
#include "skin/draw/skin_font.h"
#include "skin/draw/skin_palette.h"
#include "skin/draw/system_color.h"
#include "tests/skin/color_text.h"
#include "tests/skin/memory_canvas.h"
#include "tests/support/case_name.h"

namespace kx {
namespace {

using test::Hex;
using test::MemoryCanvas;

// This fills every canvas, so pixels the drawing leaves alone can be told apart from painted ones.
constexpr Color kUntouched = Hex(0x123456);
// The face colour passed by the caller in the coloured cases.
constexpr Color kCustom = Hex(0x3366CC);

// An 8 x 10 face: the inner rectangle is 1, 1, 7, 9 and its lower part
// starts at row (1 + 9) x 0.55 = 5.
const std::vector<std::string> kShadedFace = {
    "OOOOOOOO", "OSUUUUSO", "OSUUUUSO", "OSUUUUSO", "OSUUUUSO",
    "OSLLLLSO", "OSLLLLSO", "OSLLLLSO", "OSLLLLSO", "OOOOOOOO"};
// A flat face is the outline around one colour, with no white columns and no lower part; the
// pressed and disabled cases use it.
const std::vector<std::string> kFlatFace = {
    "OOOOOOOO", "OUUUUUUO", "OUUUUUUO", "OUUUUUUO", "OUUUUUUO",
    "OUUUUUUO", "OUUUUUUO", "OUUUUUUO", "OUUUUUUO", "OOOOOOOO"};

// The colours for the letters O, U and L. lower is unused for flat faces, which have no L, so
// those cases pass 0.
struct FaceCase {
  const char* name;
  TSkinState state;
  bool hot;
  std::optional<Color> color;
  bool shaded;
  Color outline;
  Color upper;
  Color lower;  // shaded faces only
};

class ButtonFaceTest : public testing::TestWithParam<FaceCase> {};

TEST_P(ButtonFaceTest, FirstMatchingRowPaintsTheFace) {
  const FaceCase& c = GetParam();
  MemoryCanvas canvas(10, 12, kUntouched);
  // The pen and brush selected before painting; PaintButtonFace must put them back, as the last
  // two checks show.
  HGDIOBJ pen = ::GetCurrentObject(canvas.dc(), OBJ_PEN);
  HGDIOBJ brush = ::GetCurrentObject(canvas.dc(), OBJ_BRUSH);
  // The rectangle is 8 x 10 at (1, 1) inside a 10 x 12 canvas, so a one-pixel border stays
  // unpainted.
  PaintButtonFace(canvas.dc(), RECT{1, 1, 9, 11}, c.state, c.hot, c.color);

  // The picture shifted by the rectangle's place: nothing painted outside.
  std::vector<std::string> rows(1, "");
  // The leading empty row and the "." before each row shift the pattern by (1, 1) to match the
  // rectangle's place.
  for (const std::string& row : c.shaded ? kShadedFace : kFlatFace) rows.push_back("." + row);
  // The expected colours go through ResolveColor because a case may name a system colour. S is
  // white.
  EXPECT_EQ(canvas.Differences(rows, "OULS", {c.outline, ResolveColor(c.upper),
                                              ResolveColor(c.lower), Hex(0xFFFFFF)}), "");
  EXPECT_EQ(::GetCurrentObject(canvas.dc(), OBJ_PEN), pen);
  EXPECT_EQ(::GetCurrentObject(canvas.dc(), OBJ_BRUSH), brush);
}

// A custom colour's lower part is that colour made 30 darker.
const Color kCustomShade = AdjustBrightness(kCustom, -30);

// Focus changes nothing. Hot overrides a custom colour. Pressed wins over hot and disabled, and
// keeps the normal border. A disabled button that is hot paints the pressed face. Only a disabled
// button that is not hot gets the disabled border and face.
INSTANTIATE_TEST_SUITE_P(
    States, ButtonFaceTest,
    testing::Values(
        FaceCase{"Normal", 0, false, std::nullopt, true, clSkinBorder, clSkinWindow, clSkinFaceShade},
        FaceCase{"NormalFocused", kSkinFocused, false, std::nullopt, true, clSkinBorder,
                 clSkinWindow, clSkinFaceShade},
        FaceCase{"Coloured", 0, false, kCustom, true, clSkinBorder, kCustom, kCustomShade},
        FaceCase{"SystemColour", 0, false, SystemColor(COLOR_HIGHLIGHT), true, clSkinBorder,
                 SystemColor(COLOR_HIGHLIGHT),
                 AdjustBrightness(ResolveColor(SystemColor(COLOR_HIGHLIGHT)), -30)},
        FaceCase{"Hot", 0, true, std::nullopt, true, clSkinBorder, clSkinFaceHot, clSkinFaceHotShade},
        FaceCase{"HotIgnoresTheColour", 0, true, kCustom, true, clSkinBorder, clSkinFaceHot,
                 clSkinFaceHotShade},
        FaceCase{"Pressed", kSkinPressed, false, kCustom, false, clSkinBorder, clSkinFacePressed, 0},
        FaceCase{"PressedHotDisabled", kSkinPressed | kSkinDisabled, true, std::nullopt, false,
                 clSkinBorder, clSkinFacePressed, 0},
        FaceCase{"Disabled", kSkinDisabled, false, kCustom, false, clSkinBorderDisabled,
                 clSkinFaceDisabled, 0},
        FaceCase{"HotDisabled", kSkinDisabled, true, std::nullopt, false, clSkinBorder,
                 clSkinFacePressed, 0}),
    test::CaseName());

// The caption, against text drawn by hand at the place the rules give.
class SkinTextTest : public testing::Test {
 protected:
  // Every test selects the skin font, so each one stops if there is none.
  void SetUp() override { ASSERT_NE(SkinFont(), nullptr); }
  // One line of the skin font: its height.
  int LineHeight(HDC dc) {
    // The height of whichever font is selected in dc, so callers select SkinFont first.
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc, &metrics);
    return metrics.tmHeight;
  }
  // Draws the reference text with a transparent background, so only the glyph pixels change.
  static void Expected(HDC dc, RECT r, const char* text, UINT format, COLORREF color) {
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, color);
    ::DrawTextA(dc, text, -1, &r, format);
  }
  // Lists the coordinates of every pixel that differs; an empty string means the canvases match.
  // Both canvases must be the same size.
  static std::string Compare(const MemoryCanvas& got, const MemoryCanvas& want) {
    std::string out;
    for (int y = 0; y < got.height(); ++y)
      for (int x = 0; x < got.width(); ++x)
        if (got.Pixel(x, y) != want.Pixel(x, y))
          out += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    return out;
  }
};

// alignment is the skin's caption constant; horizontal is the DrawText flag it must match.
struct TextCase {
  const char* name;
  int alignment;
  UINT horizontal;
};

class SkinTextAlignTest : public SkinTextTest, public testing::WithParamInterface<TextCase> {};

TEST_P(SkinTextAlignTest, OneLineIsCentredVerticallyAndAlignedAcross) {
  MemoryCanvas got(120, 41, kUntouched);
  MemoryCanvas want(120, 41, kUntouched);
  const ScopedSelect fontGot(got.dc(), SkinFont());
  const ScopedSelect fontWant(want.dc(), SkinFont());
  // For a 13-pixel line, the offset is (41 - (3 + 13)) / 2 = 12, so the text's box starts at row
  // 15.
  const RECT area{5, 3, 115, 41};
  // The last argument is true here and false in the disabled test, where the text is drawn
  // embossed.
  DrawSkinText(got.dc(), area, L"&Save", GetParam().alignment, true);

  // Moved down by (bottom - measured bottom) / 2; the ampersand underlines.
  RECT place = area;
  ::OffsetRect(&place, 0, (area.bottom - (area.top + LineHeight(want.dc()))) / 2);
  // Without DT_NOPREFIX, DrawText also turns the ampersand into an underline under S.
  Expected(want.dc(), place, "&Save", DT_SINGLELINE | GetParam().horizontal, ResolveColor(clSkinText));
  EXPECT_EQ(Compare(got, want), "");
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, SkinTextAlignTest,
    testing::Values(TextCase{"Left", kCaptionLeft, DT_LEFT}, TextCase{"Right", kCaptionRight, DT_RIGHT},
                    TextCase{"Centre", kCaptionCenter, DT_CENTER}),
    test::CaseName());

TEST_F(SkinTextTest, AWrappedBlockIsCentredAsAWhole) {
  MemoryCanvas got(60, 80, kUntouched);
  MemoryCanvas want(60, 80, kUntouched);
  const ScopedSelect fontGot(got.dc(), SkinFont());
  const ScopedSelect fontWant(want.dc(), SkinFont());
  const char* text = "one two three four";
  const RECT area{0, 0, 60, 80};
  // The last argument is true, the same as in the single-line case.
  DrawSkinText(got.dc(), area, L"one two three four", kCaptionCenter, true);

  RECT measured = area;
  ::DrawTextA(want.dc(), text, -1, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  // This makes sure the text really wrapped, so the test checks the centring of a block and not of
  // one line.
  ASSERT_GT(measured.bottom, 2 * LineHeight(want.dc()) - 1);  // it did wrap
  RECT place = area;
  ::OffsetRect(&place, 0, (area.bottom - measured.bottom) / 2);
  // The whole block is moved down by (80 - measured height) / 2.
  Expected(want.dc(), place, text, DT_WORDBREAK | DT_CENTER, ResolveColor(clSkinText));
  EXPECT_EQ(Compare(got, want), "");
}

TEST_F(SkinTextTest, DisabledTextIsEmbossed) {
  MemoryCanvas got(80, 30, kUntouched);
  MemoryCanvas want(80, 30, kUntouched);
  const ScopedSelect fontGot(got.dc(), SkinFont());
  const ScopedSelect fontWant(want.dc(), SkinFont());
  const RECT area{4, 0, 80, 30};
  DrawSkinText(got.dc(), area, L"Off", kCaptionLeft, false);

  RECT place = area;
  ::OffsetRect(&place, 0, (area.bottom - LineHeight(want.dc())) / 2);
  RECT shadow = place;
  ::OffsetRect(&shadow, 1, 1);
  // The highlight copy one pixel down and to the right is drawn first, so the disabled-colour text
  // covers it where the two overlap.
  Expected(want.dc(), shadow, "Off", DT_SINGLELINE, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  Expected(want.dc(), place, "Off", DT_SINGLELINE, ResolveColor(clSkinTextDisabled));
  EXPECT_EQ(Compare(got, want), "");
}

TEST_F(SkinTextTest, TextTallerThanTheAreaMovesUpAndIsNotClipped) {
  MemoryCanvas canvas(80, 30, Hex(0xFFFFFF));
  const ScopedSelect font(canvas.dc(), SkinFont());
  // An area 4 pixels high at row 20: the line is moved up by (24 - (20 +
  // height)) / 2, truncated toward zero, and drawn beyond the area.
  DrawSkinText(canvas.dc(), RECT{0, 20, 80, 24}, L"Wg", kCaptionLeft, true);
  // Finds the first row, from the top, that has any non-white pixel.
  int firstInk = -1;
  for (int y = 0; y < 30 && firstInk < 0; ++y)
    for (int x = 0; x < 80; ++x)
      if (canvas.Pixel(x, y) != Hex(0xFFFFFF)) {
        firstInk = y;
        break;
      }
  // Fails the test here if nothing was drawn.
  ASSERT_GE(firstInk, 0);
  // For a 13-pixel line, the offset is (24 - 33) / 2 = -4, so the text starts at row 16, above the
  // area.
  EXPECT_LT(firstInk, 20);
}

}  // namespace
}  // namespace kx
