// The skinned push button as it paints: the face by state, the host's face
// colour, the focus ring and dotted rectangle, the image beside the caption.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "framework/resource_bitmap.h"
#include "skin/draw/gray_bitmap.h"
#include "skin/draw/hsv.h"
#include "skin/controls/skin_button.h"
#include "skin/draw/skin_palette.h"
#include "skin/skin_properties.h"
#include "skin/draw/system_color.h"
#include "tests/skin/button_windows.h"
#include "tests/skin/color_text.h"
#include "tests/support/case_name.h"

namespace kx {
namespace {

using test::Hex;

// The button's size; every probe point, ring check and image position below is worked from these
// two, e.g. an 8-pixel image centred vertically starts at row (30 - 8) / 2 = 11.
constexpr int kWidth = 100;
constexpr int kHeight = 30;  // lower face from row (1 + 29) x 0.55 = 16
// The colour given through kPropBtnColor in the coloured cases; its lower face is expected as
// AdjustBrightness(kCustom, -30).
constexpr Color kCustom = Hex(0x3366CC);
// The canvas background, so a pixel still of this colour after painting was left untouched by the
// skin.
constexpr Color kUntouched = Hex(0x123456);

// Each button is a child of the fixture's own host at (10, 10), kWidth by kHeight, and is painted
// into a canvas of the same size, so canvas coordinates are the button's own.
class ButtonPaintTest : public testing::Test {
 protected:
  // A cursor left over the area from an earlier test would make a new button hot and change its
  // face.
  void SetUp() override { test::MoveCursorAway(); }
  // Makes a native button only; a test decides whether and when to skin it.
  HWND MakeButton(DWORD style = BS_PUSHBUTTON, const char* text = "OK") {
    return host.Add("BUTTON", style, text, RECT{10, 10, 10 + kWidth, 10 + kHeight});
  }
  // Null when skinning made no object or made one of another class.
  static TSkinButton* Skin(HWND button) {
    SkinButtonWindow(button);
    return dynamic_cast<TSkinButton*>(SkinControlOf(button));
  }
  static test::MemoryCanvas Painted(HWND button) {
    test::MemoryCanvas canvas(kWidth, kHeight, kUntouched);
    test::PaintSkin(button, canvas);
    return canvas;
  }

  test::ButtonHost host;
};

// Away from the caption and from where a focus ring would run.
struct FaceProbe {
  // Every probe colour goes through ResolveColor before comparing, so palette entries and plain
  // colours serve alike.
  Color outline;  // (0, 0)
  Color upper;    // (10, 5)
  Color lower;    // (10, 25)
  Color side;     // (1, 10)
};

struct StateCase {
  const char* name;
  // Runs after skinning, so each state change goes through the skin's handling before the paint.
  std::function<void(HWND)> setUp;
  FaceProbe face;
};

class ButtonStateTest : public ButtonPaintTest, public testing::WithParamInterface<StateCase> {};

TEST_P(ButtonStateTest, PaintsTheFaceOfItsState) {
  const HWND button = MakeButton();
  ASSERT_NE(Skin(button), nullptr);
  GetParam().setUp(button);
  const test::MemoryCanvas canvas = Painted(button);
  const FaceProbe& f = GetParam().face;
  // Colours are compared as text so that a failure prints them readably.
  EXPECT_EQ(test::ColorText(canvas.Pixel(0, 0)), test::ColorText(ResolveColor(f.outline)));
  EXPECT_EQ(test::ColorText(canvas.Pixel(10, 5)), test::ColorText(ResolveColor(f.upper)));
  EXPECT_EQ(test::ColorText(canvas.Pixel(10, 25)), test::ColorText(ResolveColor(f.lower)));
  EXPECT_EQ(test::ColorText(canvas.Pixel(1, 10)), test::ColorText(ResolveColor(f.side)));
}

void Nothing(HWND) {}
// (50, 15) is the middle of a 100 x 30 button.
void Hover(HWND b) { test::MoveTo(b, 50, 15); }
void Press(HWND b) {
  Hover(b);
  test::PressAt(b, 50, 15);
}
void Disable(HWND b) { ::EnableWindow(b, FALSE); }
// Set after skinning, so the coloured cases show the property takes effect at paint without the
// reinitialise message.
void Colour(HWND b, Color c) {
  test::SetIntProperty(b, kPropBtnColor, c);
}

const Color kWhite = Hex(0xFFFFFF);
// The side probe at (1, 10) is white whenever no focus ring runs there.
const FaceProbe kNormalFace{clSkinBorder, clSkinWindow, clSkinFaceShade, kWhite};
const FaceProbe kHotFace{clSkinBorder, clSkinFaceHot, clSkinFaceHotShade, kWhite};

// Colour 0 counts as no colour and gives the normal face; hot wins over a custom colour; a
// disabled button under the cursor shows white with the normal border; after a press the focus
// stays, so the ring remains even once the cursor has left and the face is normal again.
INSTANTIATE_TEST_SUITE_P(
    States, ButtonStateTest,
    testing::Values(
        StateCase{"Normal", Nothing, kNormalFace},
        StateCase{"Hot", Hover, kHotFace},
        // A press takes the focus: the ring runs where the side line would.
        StateCase{"Pressed", Press, {clSkinBorder, kWhite, kWhite, clSkinButtonEdges.left}},
        StateCase{"Disabled", Disable,
                  {clSkinBorderDisabled, clSkinFaceDisabled, clSkinFaceDisabled, clSkinFaceDisabled}},
        StateCase{"HotDisabled", [](HWND b) { Disable(b); Hover(b); },
                  {clSkinBorder, kWhite, kWhite, kWhite}},
        StateCase{"Coloured", [](HWND b) { Colour(b, kCustom); },
                  {clSkinBorder, kCustom, AdjustBrightness(kCustom, -30), kWhite}},
        StateCase{"ColourZeroIsNone", [](HWND b) { Colour(b, 0); }, kNormalFace},
        StateCase{"ColouredHot", [](HWND b) { Colour(b, kCustom); Hover(b); }, kHotFace},
        StateCase{"Released", [](HWND b) { Press(b); test::MoveTo(b, 500, 15); },
                  {clSkinBorder, clSkinWindow, clSkinFaceShade, clSkinButtonEdges.left}}),
    test::CaseName());

// ScreenPixel reads what was really painted on screen, so the parent's enabling is seen through a
// repaint rather than through Painted.
TEST_F(ButtonPaintTest, ADisabledParentPaintsTheButtonDisabledWithoutChangingIt) {
  const HWND button = MakeButton();
  TSkinButton* skin = Skin(button);
  EXPECT_EQ(test::ScreenPixel(button, 0, 0), clSkinBorder);
  ::EnableWindow(host.get(), FALSE);
  EXPECT_EQ(test::ScreenPixel(button, 0, 0), clSkinBorderDisabled);
  // The disabled look comes from the parent at paint time; the skin's own state keeps its disabled
  // bit clear, so re-enabling the parent restores the normal border.
  EXPECT_EQ(skin->State() & kSkinDisabled, 0);
  ::EnableWindow(host.get(), TRUE);
  EXPECT_EQ(test::ScreenPixel(button, 0, 0), clSkinBorder);
}

// The ring's first round, one pixel in, in the four edge colours.
bool HasRing(const test::MemoryCanvas& c) {
  // One pixel per side, each away from the corners: (1, 10), (10, 1), (W - 2, 10) and (10, H - 2).
  return c.Pixel(1, 10) == clSkinButtonEdges.left && c.Pixel(10, 1) == clSkinButtonEdges.top &&
         c.Pixel(kWidth - 2, 10) == clSkinButtonEdges.right &&
         c.Pixel(10, kHeight - 2) == clSkinButtonEdges.bottom;
}

// The dotted rectangle inverts every other pixel of the ring's second round.
int DottedPixels(const test::MemoryCanvas& c) {
  // Counts every pixel of row 2 from x = 3 to W - 4 (94 columns) that is not the top edge colour;
  // 0 means no dots.
  int inverted = 0;
  for (int x = 3; x < kWidth - 3; ++x) inverted += c.Pixel(x, 2) != clSkinButtonEdges.top;
  return inverted;
}

struct RingCase {
  const char* name;
  DWORD style;
  // True gives the tested button the focus, false gives it to the other button.
  bool focus;
  // Sets kPropFocusEdge to 1 after skinning, before the paint.
  bool focusEdge;
  bool disabled;
  bool ring;
  bool dotted;
};

class FocusRingTest : public ButtonPaintTest, public testing::WithParamInterface<RingCase> {};

TEST_P(FocusRingTest, ShowsWhereTheRulesSay) {
  const RingCase& c = GetParam();
  // A second button so the focus can be somewhere while the tested one goes without it.
  const HWND other = MakeButton(BS_PUSHBUTTON, "other");
  const HWND button = MakeButton(c.style);
  ASSERT_NE(Skin(button), nullptr);
  if (c.focusEdge) test::SetIntProperty(button, kPropFocusEdge, 1);
  ::SetFocus(c.focus ? button : other);
  // Disabled after the focus is placed, so a focused-then-disabled button is what gets painted.
  if (c.disabled) ::EnableWindow(button, FALSE);
  const test::MemoryCanvas canvas = Painted(button);
  EXPECT_EQ(HasRing(canvas), c.ring);
  if (c.ring) {
    EXPECT_EQ(DottedPixels(canvas) > 0, c.dotted);
  } else {
    // The plain face, without dots either.
    const Color face = c.disabled ? ResolveColor(clSkinFaceDisabled) : clSkinWindow;
    // Row 1, where the ring's first round would be, shows the face; row 2 must also carry no dots.
    EXPECT_EQ(canvas.Pixel(10, 1), face);
    EXPECT_EQ(test::PixelsOtherThan(canvas, 2, 3, kWidth - 3, face), 0);
  }
}

// The ring shows on a focused or a default button, the dots only with the focus; kPropFocusEdge
// suppresses both even on a default button, and a disabled default button shows neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, FocusRingTest,
    testing::Values(RingCase{"Focused", BS_PUSHBUTTON, true, false, false, true, true},
                    RingCase{"Unfocused", BS_PUSHBUTTON, false, false, false, false, false},
                    RingCase{"DefaultUnfocused", BS_DEFPUSHBUTTON, false, false, false, true, false},
                    RingCase{"DefaultFocused", BS_DEFPUSHBUTTON, true, false, false, true, true},
                    RingCase{"FocusEdgeSuppresses", BS_PUSHBUTTON, true, true, false, false, false},
                    RingCase{"FocusEdgeOnDefault", BS_DEFPUSHBUTTON, false, true, false, false, false},
                    RingCase{"DefaultDisabled", BS_DEFPUSHBUTTON, false, false, true, false, false}),
    test::CaseName());

// ---- The image ---------------------------------------------------------------

// "COMBO_E": 8 x 8, its background the transparent key.
class ButtonImageTest : public ButtonPaintTest {
 protected:
  // A failed ASSERT here ends the test before its body runs.
  void SetUp() override {
    ButtonPaintTest::SetUp();
    reference = LoadResourceBitmap(::GetModuleHandleA(nullptr), "COMBO_E");
    ASSERT_TRUE(reference);
    dc.reset(::CreateCompatibleDC(nullptr));
    selected.emplace(dc.get(), reference.get());
    // The image's bottom-left pixel is read as its transparent key.
    key = ::GetPixel(dc.get(), 0, 7);
  }
  Color ImagePixel(int x, int y) const { return ::GetPixel(dc.get(), x, y); }
  // The image at (x, y) over a normal face: its key shows the face.
  std::string ImageDifferences(const test::MemoryCanvas& canvas, int left, int top) const {
    // Empty when every pixel matches, otherwise the wanted colours of the mismatches; rows above
    // 16 expect the upper face and rows from 16 the lower shade, so an image at top 11 spans rows
    // 11 to 15 of one and 16 to 18 of the other.
    std::string out;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const Color face = top + y < 16 ? clSkinWindow : clSkinFaceShade;
        const Color want = ImagePixel(x, y) == key ? face : ImagePixel(x, y);
        if (canvas.Pixel(left + x, top + y) != want) out += test::ColorText(want) + " ";
      }
    return out;
  }
  // Align and margin are stored as 16-bit values, so a negative margin goes in as its two's
  // complement.
  HWND ImageButton(int align, int margin) {
    const HWND button = MakeButton(BS_PUSHBUTTON, "Go");
    test::SetAtomProperty(button, kPropBtnImage, "COMBO_E");
    test::SetIntProperty(button, kPropBtnImageAlign, static_cast<std::uint16_t>(align));
    test::SetIntProperty(button, kPropBtnImageMargin, static_cast<std::uint16_t>(margin));
    return button;
  }
  // Measures with the font the button answers to WM_GETFONT, the same one its caption is painted
  // in.
  static int CaptionWidth(HWND button, const char* caption) {
    test::MemoryCanvas canvas(1, 1, 0);
    const ScopedSelect font(canvas.dc(), reinterpret_cast<HFONT>(::SendMessageA(button, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32A(canvas.dc(), caption, static_cast<int>(std::string(caption).size()), &size);
    return size.cx;
  }
  // The rightmost column with caption ink (black), or -1.
  static int RightmostInk(const test::MemoryCanvas& canvas) {
    // Scans columns from the right, so the first column holding any caption-coloured pixel is
    // returned.
    for (int x = kWidth - 1; x >= 0; --x)
      for (int y = 0; y < kHeight; ++y)
        if (canvas.Pixel(x, y) == clSkinText) return x;
    return -1;
  }

  // Declared in this order so that destruction deselects the bitmap first, then deletes the DC,
  // and only then the bitmap.
  OwnedBitmap reference;
  MemoryDC dc;
  std::optional<ScopedSelect> selected;
  Color key = 0;
};

TEST_F(ButtonImageTest, AtTheRightByAMarginWithTheCaptionRightAlignedBeforeIt) {
  const HWND button = ImageButton(2, 10);
  TSkinButton* skin = Skin(button);
  ASSERT_NE(skin, nullptr);
  // A width of 8 shows the image was loaded before painting.
  EXPECT_EQ(skin->Glyph().Width(), 8);
  const test::MemoryCanvas canvas = Painted(button);
  // Left edge at W - 10, centred vertically at (30 - 8) / 2.
  EXPECT_EQ(ImageDifferences(canvas, kWidth - 10, 11), "");
  // The caption area ends w + 24 left of the right edge.
  const int right = RightmostInk(canvas);
  // With W = 100 and w = 8 the ink must end before column 68 and at most three columns short of
  // it.
  EXPECT_LT(right, kWidth - 8 - 24);
  EXPECT_GE(right, kWidth - 8 - 24 - 3);
}

TEST_F(ButtonImageTest, WithoutAMarginImageAndCaptionAreCentredTogether) {
  const HWND button = ImageButton(0, 0);
  ASSERT_NE(Skin(button), nullptr);
  const int t = CaptionWidth(button, "Go");
  const test::MemoryCanvas canvas = Painted(button);
  // Image and caption are centred as one block t + 8 wide; for t = 14 the image's left edge would
  // be (100 - 14 - 8) / 2 = 39.
  EXPECT_EQ(ImageDifferences(canvas, (kWidth - t - 8) / 2, 11), "");
}

TEST_F(ButtonImageTest, ADisabledButtonShowsTheGreyCopyWithItsKeyKept) {
  const HWND button = MakeButton(BS_PUSHBUTTON, "Go");
  // An opaque-looking picture: loaded transparent, its key is the border
  // colour of its bottom-left pixel, which its top-left pixel shares.
  test::SetAtomProperty(button, kPropBtnImage, "CHECKBOX_EC");
  TSkinButton* skin = Skin(button);
  ASSERT_NE(skin, nullptr);
  const TSkinBitmap& glyph = skin->Glyph();
  const TSkinBitmap& grey = skin->DisabledGlyph();
  ASSERT_EQ(grey.Width(), 13);
  // The top-left pixel shares the key colour, as the comment above says, so it stands for the key
  // here.
  const Color keyColor = glyph.Pixel(0, 0);
  int greyed = 0;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) {
      const Color p = glyph.Pixel(x, y);
      // Key pixels stay as they are and every other pixel becomes its grey.
      const Color want = p == keyColor ? keyColor : GrayColor(p);
      EXPECT_EQ(grey.Pixel(x, y), want) << x << "," << y;
      // Counts the pixels that greying really changed.
      greyed += p != keyColor && p != want;
    }
  EXPECT_GT(greyed, 0);  // the mark had colour to lose

  ::EnableWindow(button, FALSE);
  const test::MemoryCanvas canvas = Painted(button);
  const int t = CaptionWidth(button, "Go");
  const int left = (kWidth - t - 13) / 2;
  const int top = (kHeight - 13) / 2;
  // Only the inner 11 x 11 of the 13 x 13 image is compared on the canvas, and only where the grey
  // copy is not the key.
  for (int y = 1; y < 12; ++y)
    for (int x = 1; x < 12; ++x)
      if (grey.Pixel(x, y) != keyColor) {
        EXPECT_EQ(canvas.Pixel(left + x, top + y), grey.Pixel(x, y)) << x << "," << y;
      }
}

// The spy is set before the skin, so it counts what reaches the native button's procedure.
TEST_F(ButtonPaintTest, AnApplicationFontReachesTheNativeButtonButTheSkinKeepsItsOwn) {
  const HWND button = MakeButton();
  test::MessageSpy native(button);
  TSkinButton* skin = Skin(button);
  const HFONT own = skin->FontHandle();
  ASSERT_NE(own, nullptr);
  OwnedFont other(::CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
  ::ValidateRect(button, nullptr);
  ::SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(other.get()), FALSE);
  EXPECT_GE(native.Count(WM_SETFONT), 1);
  EXPECT_TRUE(::GetUpdateRect(button, nullptr, FALSE));
  // The native button got the new font, yet the skin still answers with its own.
  EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageA(button, WM_GETFONT, 0, 0)), own);
  ::DestroyWindow(button);  // before the font it was given goes
}

}  // namespace
}  // namespace kx
