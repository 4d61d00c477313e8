// The skinned buttons at the screen's dpi (run at 96 and, through
// tests/ui/at_dpi.sh, at 120, 144 and 192): the pictures painted for that
// scale, at their own size; the 96-dpi design's lengths scaled; the font
// made at that dpi, and made again when the window's form moves to another.
#include <gtest/gtest.h>

#include <string>

#include "framework/graphics.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/skin_combo_box.h"
#include "skin/draw/skin_palette.h"
#include "skin/skin_properties.h"
#include "tests/skin/button_windows.h"
#include "tests/skin/color_text.h"
#include "tests/ui/expected_ppi.h"

namespace kx {
namespace {

using test::Hex;

// The design's numbers at each dpi, to the nearest pixel, halves away from
// zero. Wine's scroll-bar thumb is 17 pixels at 96 dpi.
struct AtDpi {
  int dpi;
  const char* suffix;  // of the pictures painted for the scale
  int checkBox;        // the check box picture, square (13)
  SIZE radio;          // the radio button picture (11 x 12)
  int arrow;           // the combo arrow, square (8)
  int boxRow;          // the row both boxes are centred in (13)
  int captionLeft;     // (19)
  int thumb;           // the combo's arrow button, its overlap included (17)
  int buttonInset;     // (2)
  int arrowDrop;       // (1)
  int fontHeight;      // the skin's 8 points
  int twelvePoints;    // "KXSKIN_FONTSIZE" 1150
};
constexpr AtDpi kRows[] = {
    {96, "", 13, {11, 12}, 8, 13, 19, 17, 2, 1, -11, -16},
    {120, "@125", 16, {14, 15}, 10, 16, 24, 21, 3, 1, -14, -20},
    {144, "@150", 20, {17, 18}, 12, 20, 29, 26, 3, 2, -17, -24},
    {192, "@200", 26, {22, 24}, 16, 26, 38, 34, 4, 2, -22, -32},
};

const AtDpi& Row(int dpi) {
  for (const AtDpi& r : kRows)
    if (r.dpi == dpi) return r;
  ADD_FAILURE() << "no row for " << dpi << " dpi";
  return kRows[0];
}

constexpr int kHeight = 40;  // every check and radio box's client height
constexpr UINT kDpiChangedAfterParent = 0x02E3;

std::string Named(const char* name, const AtDpi& r) { return std::string(name) + r.suffix; }

// The picture's non-key pixels at (left, top); the mismatches, or empty.
std::string ShapeDifferences(const test::MemoryCanvas& canvas, const test::ResourcePicture& picture,
                             int left, int top) {
  if (picture.width() == 0) return "no picture";
  std::string out;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const Color want = picture.Pixel(x, y);
      if (want == picture.Key() || canvas.Pixel(left + x, top + y) == want) continue;
      out += "(" + std::to_string(x) + "," + std::to_string(y) + ") " +
             test::ColorText(canvas.Pixel(left + x, top + y)) + " not " + test::ColorText(want) + "\n";
    }
  return out;
}

class ButtonDpiTest : public testing::Test {
 protected:
  void SetUp() override {
    test::MoveCursorAway();
    ASSERT_EQ(ScreenPixelsPerInch(), ppi);
    host.AnswerColorWith(white.get());
  }

  HWND Skinned(const char* cls, DWORD style, const char* text, int height = kHeight) {
    const HWND window = host.Add(cls, style, text, RECT{10, 10, 210, 10 + height});
    if (std::string(cls) == "COMBOBOX") {
      SkinComboWindow(window);
    } else {
      SkinButtonWindow(window);
    }
    EXPECT_NE(SkinControlOf(window), nullptr);
    return window;
  }

  // A checked box at the row the design's 13 pixels scaled centre it in,
  // the picture of its scale at its own size, the caption where 19 pixels
  // scaled put it.
  void ExpectBoxes(HWND check, HWND radio, const AtDpi& r) {
    test::MemoryCanvas canvas(200, kHeight, 0);
    test::PaintSkin(check, canvas);
    const test::ResourcePicture box(Named("CHECKBOX_EC", r).c_str());
    EXPECT_EQ(box.width(), r.checkBox) << r.dpi;
    EXPECT_EQ(box.height(), r.checkBox) << r.dpi;
    const int top = (kHeight - r.boxRow) / 2;
    EXPECT_EQ(test::PictureDifferences(canvas, box, 0, top, false, 0), "") << r.dpi;
    int ink = r.checkBox;
    while (ink < 200 && Column(canvas, ink) == 0) ++ink;
    EXPECT_GE(ink, r.captionLeft) << r.dpi;
    EXPECT_LE(ink, r.captionLeft + 2) << r.dpi;

    test::PaintSkin(radio, canvas);
    const test::ResourcePicture circle(Named("RADIOBUTTON_EC", r).c_str());
    EXPECT_EQ(circle.width(), r.radio.cx) << r.dpi;
    EXPECT_EQ(circle.height(), r.radio.cy) << r.dpi;
    EXPECT_EQ(test::PictureDifferences(canvas, circle, 0, top, true, Hex(0xFFFFFF)), "") << r.dpi;
  }

  // The arrow button's outline from x = W - inset - thumb + 1 to W - inset
  // - 1, and the arrow of the scale in its middle.
  void ExpectCombo(HWND combo, const AtDpi& r) {
    const SIZE size = test::ClientSize(combo);
    test::MemoryCanvas canvas(size.cx, size.cy, 0);
    test::PaintSkin(combo, canvas);
    const int left = size.cx - r.buttonInset - r.thumb + 1, right = size.cx - r.buttonInset - 1;
    const int middle = size.cy / 2;
    EXPECT_EQ(canvas.Pixel(left, middle), clSkinBorder) << r.dpi;
    EXPECT_EQ(canvas.Pixel(right, middle), clSkinBorder) << r.dpi;
    EXPECT_NE(canvas.Pixel(left - 1, middle), clSkinBorder) << r.dpi;
    EXPECT_NE(canvas.Pixel(right + 1, middle), clSkinBorder) << r.dpi;
    const test::ResourcePicture arrow(Named("COMBO_E", r).c_str());
    EXPECT_EQ(arrow.width(), r.arrow) << r.dpi;
    EXPECT_EQ(arrow.height(), r.arrow) << r.dpi;
    EXPECT_EQ(ShapeDifferences(canvas, arrow, left + (r.thumb - r.arrow) / 2,
                               (size.cy - r.arrow) / 2 + r.arrowDrop),
              "")
        << r.dpi;
  }

  // Caption ink in a column of a box painted on white.
  static int Column(const test::MemoryCanvas& canvas, int x) {
    int n = 0;
    for (int y = 0; y < canvas.height(); ++y) n += canvas.Pixel(x, y) != Hex(0xFFFFFF);
    return n;
  }

  const int ppi = test::ExpectedPixelsPerInch() ? test::ExpectedPixelsPerInch() : 96;
  OwnedBrush white{::CreateSolidBrush(Hex(0xFFFFFF))};
  test::ButtonHost host;
};

TEST_F(ButtonDpiTest, BoxesAndTheComboArrowAreThePicturesOfTheScaleAtTheDesignsLengths) {
  const HWND check = Skinned("BUTTON", BS_AUTOCHECKBOX, "Check");
  const HWND radio = Skinned("BUTTON", BS_AUTORADIOBUTTON, "Radio");
  ::SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
  ::SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
  ExpectBoxes(check, radio, Row(ppi));
  ExpectCombo(Skinned("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, "", 200), Row(ppi));
}

TEST_F(ButtonDpiTest, TheFontIsMadeAtTheDpiHostSizeIncluded) {
  const HWND button = Skinned("BUTTON", BS_PUSHBUTTON, "OK");
  EXPECT_EQ(test::FontOf(button).lfHeight, Row(ppi).fontHeight);
  const HWND sized = host.Add("BUTTON", BS_PUSHBUTTON, "OK", RECT{10, 60, 90, 85});
  test::SetIntProperty(sized, kPropFontSize, 1150);
  SkinButtonWindow(sized);
  EXPECT_EQ(test::FontOf(sized).lfHeight, Row(ppi).twelvePoints);
}

// The form tells its controls the dpi it moved to (the system's own
// message after a top-level window's dpi changed, with the dpi in wParam):
// the font, the host's size and the pictures follow, and come back.
TEST_F(ButtonDpiTest, AMoveToAnotherDpiMakesTheFontAndPicturesAgain) {
  const HWND button = Skinned("BUTTON", BS_PUSHBUTTON, "OK");
  const HWND check = Skinned("BUTTON", BS_AUTOCHECKBOX, "Check");
  const HWND radio = Skinned("BUTTON", BS_AUTORADIOBUTTON, "Radio");
  const HWND combo = Skinned("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, "", 200);
  test::SetIntProperty(check, kPropFontSize, 1150);
  ::SendMessageA(check, kSkinReinitializeMessage, 0, 0);
  ::SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
  ::SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
  for (const int to : {192, 120, 144, ppi}) {
    for (HWND w : {button, check, radio, combo}) ::SendMessageA(w, kDpiChangedAfterParent, to, 0);
    EXPECT_EQ(test::FontOf(button).lfHeight, Row(to).fontHeight) << to;
    EXPECT_EQ(test::FontOf(combo).lfHeight, Row(to).fontHeight) << to;
    EXPECT_EQ(test::FontOf(check).lfHeight, Row(to).twelvePoints) << to;
    ExpectBoxes(check, radio, Row(to));
    ExpectCombo(combo, Row(to));
  }
}

}  // namespace
}  // namespace kx
