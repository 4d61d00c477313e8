// The skinned combo box: frame, arrow button and text field by state, and a
// click anywhere on it opening the list.
#include <gtest/gtest.h>

#include <string>

#include "framework/graphics.h"
#include "skin/controls/button_layout.h"
#include "skin/controls/button_paint.h"
#include "skin/controls/skin_combo_box.h"
#include "skin/draw/skin_palette.h"
#include "skin/skin_properties.h"
#include "skin/draw/system_color.h"
#include "tests/skin/button_windows.h"
#include "tests/skin/color_text.h"

namespace kx {
namespace {

using test::ColorText;
using test::Hex;

class ComboBoxTest : public testing::Test {
 protected:
  void SetUp() override { test::MoveCursorAway(); }
  HWND MakeCombo(DWORD style = CBS_DROPDOWNLIST, const char* item = nullptr) {
    // WS_VSCROLL is added to every style. The 150 x 190 bounds include the list's height, and size
    // is read back from the client after skinning.
    const HWND combo = host.Add("COMBOBOX", style | WS_VSCROLL, "", RECT{10, 10, 160, 200}, 9);
    if (item != nullptr) {
      ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
    }
    // The spy is attached before SkinComboWindow, and the tests later count the messages it
    // records.
    spy = std::make_unique<test::MessageSpy>(combo);
    SkinComboWindow(combo);
    skin = dynamic_cast<TSkinComboBox*>(SkinControlOf(combo));
    EXPECT_NE(skin, nullptr);
    size = test::ClientSize(combo);
    return combo;
  }
  test::MemoryCanvas Painted(HWND combo) const {
    // Filled with 0x123456 so that pixels the skin leaves unpainted stand out.
    test::MemoryCanvas canvas(size.cx, size.cy, Hex(0x123456));
    test::PaintSkin(combo, canvas);
    return canvas;
  }
  int Thumb() const { return ::GetSystemMetrics(SM_CXHTHUMB); }
  // The arrow button: the client shrunk by 2, Thumb() wide at the right.
  RECT ArrowButton() const {
    // For a 150-wide client and a thumb 17 wide: left is 150 - 2 - 17 + 1 = 132 and right is 148,
    // with 2 rows off the top and bottom.
    return RECT{size.cx - 2 - Thumb() + 1, 2, size.cx - 2, size.cy - 2};
  }
  // Where the arrow bitmap goes inside the arrow button.
  POINT ArrowPlace(const test::ResourcePicture& arrow) const {
    // Centred across the thumb's width, and one row below the vertical centre of the client.
    return {ArrowButton().left + (Thumb() - arrow.width()) / 2, (size.cy - arrow.height()) / 2 + 1};
  }
  // The face colour of a resting arrow button at a row.
  Color RestingFaceAt(int y) const {
    const RECT b = ArrowButton();
    // Rows above FaceSplitRow of the button's inner rows take the window colour, and those from it
    // down take the shade.
    return y < FaceSplitRow(b.top + 1, b.bottom - 1) ? clSkinWindow : clSkinFaceShade;
  }

  test::ButtonHost host;
  std::unique_ptr<test::MessageSpy> spy;
  TSkinComboBox* skin = nullptr;
  SIZE size{};
};

TEST_F(ComboBoxTest, AtRestAFlatFrameAShadedArrowButtonAndTheArrow) {
  const HWND combo = MakeCombo();
  const test::MemoryCanvas canvas = Painted(combo);
  const RECT b = ArrowButton();
  EXPECT_EQ(ColorText(canvas.Pixel(0, size.cy / 2)), ColorText(clSkinBorder));
  EXPECT_EQ(ColorText(canvas.Pixel(size.cx - 1, 0)), ColorText(clSkinBorder));
  EXPECT_EQ(ColorText(canvas.Pixel(1, 1)), ColorText(clSkinWindow));
  EXPECT_EQ(ColorText(canvas.Pixel(b.left, size.cy / 2)), ColorText(clSkinBorder));
  // The column just inside the button's left border is a white line.
  EXPECT_EQ(ColorText(canvas.Pixel(b.left + 1, size.cy / 2)), "#FFFFFF");  // side line
  EXPECT_EQ(ColorText(canvas.Pixel(b.left + 2, b.top + 1)), ColorText(clSkinWindow));
  EXPECT_EQ(ColorText(canvas.Pixel(b.left + 2, b.bottom - 2)), ColorText(clSkinFaceShade));
  // An empty field at rest: the window colour.
  EXPECT_EQ(ColorText(canvas.Pixel(b.left - 4, 4)), ColorText(clSkinWindow));

  const test::ResourcePicture arrow("COMBO_E");
  const POINT at = ArrowPlace(arrow);
  for (int y = 0; y < arrow.height(); ++y)
    for (int x = 0; x < arrow.width(); ++x) {
      // Key-coloured pixels of the arrow must show the face colour of their own row.
      const Color want = arrow.Pixel(x, y) == arrow.Key() ? RestingFaceAt(at.y + y) : arrow.Pixel(x, y);
      EXPECT_EQ(ColorText(canvas.Pixel(at.x + x, at.y + y)), ColorText(want)) << x << "," << y;
    }
}

TEST_F(ComboBoxTest, DisabledTheFrameFaceAndArrowAreTheDisabledOnes) {
  const HWND combo = MakeCombo(CBS_DROPDOWNLIST, "Alpha");
  ::EnableWindow(combo, FALSE);
  const test::MemoryCanvas canvas = Painted(combo);
  const RECT b = ArrowButton();
  EXPECT_EQ(canvas.Pixel(0, size.cy / 2), clSkinBorderDisabled);
  // The disabled face colour goes through ResolveColor before being compared with a pixel, while
  // the border colours are compared directly.
  EXPECT_EQ(canvas.Pixel(1, 1), ResolveColor(clSkinFaceDisabled));
  EXPECT_EQ(canvas.Pixel(b.left, size.cy / 2), clSkinBorderDisabled);
  EXPECT_EQ(canvas.Pixel(b.left + 1, b.top + 1), ResolveColor(clSkinFaceDisabled));
  const test::ResourcePicture arrow("COMBO_D");
  const POINT at = ArrowPlace(arrow);
  EXPECT_EQ(test::PictureDifferences(canvas, arrow, at.x, at.y, true, ResolveColor(clSkinFaceDisabled)),
            "");
  EXPECT_GT(test::PixelsIn(canvas, clSkinTextDisabled), 10);  // the text, and the arrow
  EXPECT_EQ(test::PixelsIn(canvas, clSkinText), 0);
}

TEST_F(ComboBoxTest, HotAndPressedFacesOnTheArrowButton) {
  const HWND combo = MakeCombo();
  const RECT b = ArrowButton();
  test::MoveTo(combo, 5, 5);
  ASSERT_TRUE(skin->Hot());
  test::MemoryCanvas hot = Painted(combo);
  // Hovering changes both halves of the arrow button's face to the hot colours.
  EXPECT_EQ(hot.Pixel(b.left + 2, b.top + 1), clSkinFaceHot);
  EXPECT_EQ(hot.Pixel(b.left + 2, b.bottom - 2), clSkinFaceHotShade);
  // Sets the pressed bit on the skin's state directly instead of pressing with the mouse.
  skin->SetState(skin->State() | kSkinPressed);
  test::MemoryCanvas pressed = Painted(combo);
  EXPECT_EQ(pressed.Pixel(b.left + 2, b.bottom - 2), Hex(0xFFFFFF));
}

TEST_F(ComboBoxTest, FocusedTheFieldIsGreyWithADottedRectangle) {
  const HWND combo = MakeCombo();
  ::SetFocus(combo);
  ASSERT_NE(skin->State() & kSkinFocused, 0);
  const test::MemoryCanvas canvas = Painted(combo);
  // The field: 3 in from the frame, the arrow button's width off its right.
  const int right = size.cx - Thumb() - 3;
  EXPECT_EQ(canvas.Pixel(right - 3, size.cy / 2), kComboFocusedField);
  // Row 3, from x 4 up to right - 1, must show dots against the grey field.
  EXPECT_GT(test::PixelsOtherThan(canvas, 3, 4, right - 1, kComboFocusedField), 3);  // dotted
}

TEST_F(ComboBoxTest, TheTextIsOneLineWithAmpersandsTakenLiterally) {
  const HWND combo = MakeCombo(CBS_DROPDOWNLIST, "A&B");
  const test::MemoryCanvas canvas = Painted(combo);
  test::MemoryCanvas want(size.cx, size.cy, Hex(0x123456));
  // The + 1 - 1 cancel, so the right edge is size.cx - Thumb() - 3, as in the focus test.
  RECT field{4, 4, size.cx - Thumb() - 3 + 1 - 1, size.cy - 4};
  {
    const ScopedSelect font(want.dc(), skin->FontHandle());
    ::SetBkColor(want.dc(), clSkinWindow);
    ::SetTextColor(want.dc(), clSkinText);
    ::DrawTextA(want.dc(), "A&B", -1, &field, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  int differences = 0;
  for (int y = field.top; y < field.bottom; ++y)
    for (int x = field.left; x < field.right; ++x)
      differences += want.Pixel(x, y) != Hex(0x123456) && want.Pixel(x, y) != canvas.Pixel(x, y);
  EXPECT_EQ(differences, 0);
  EXPECT_GT(test::PixelsIn(canvas, clSkinText), 10);
}

TEST_F(ComboBoxTest, AClickOnTheFieldOpensTheList) {
  // A drop-down combo box opens natively only on its arrow.
  const HWND combo = MakeCombo(CBS_DROPDOWN, "Alpha");
  test::MoveTo(combo, 2, 2);
  test::PressAt(combo, 2, 2);
  test::ReleaseAt(combo, 2, 2);
  // Pumps until the combo reports its list dropped or the 500 limit runs out, then closes the list
  // so it does not stay open after the test.
  EXPECT_TRUE(test::PumpUntil([&] { return ::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 500));
  ::SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ComboBoxTest, AReleaseWithoutAPressOpensNothing) {
  const HWND combo = MakeCombo(CBS_DROPDOWN, "Alpha");
  test::MoveTo(combo, 2, 2);
  test::ReleaseAt(combo, 2, 2);
  test::PumpMessages(30);
  EXPECT_EQ(::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
  // Also checks that no CB_SHOWDROPDOWN reached the spied procedure.
  EXPECT_EQ(spy->Count(CB_SHOWDROPDOWN), 0);
}

TEST_F(ComboBoxTest, TheCaptureChangeStaysWithTheSkin) {
  const HWND combo = MakeCombo();
  test::MoveTo(combo, 5, 5);
  // Hovering alone makes the combo take the mouse capture.
  ASSERT_EQ(::GetCapture(), combo);
  ::ReleaseCapture();
  EXPECT_FALSE(skin->Hot());
  // The skin handles the capture loss itself: the hot state ends, and the spied procedure never
  // sees WM_CAPTURECHANGED.
  EXPECT_EQ(spy->Count(WM_CAPTURECHANGED), 0);
}

TEST_F(ComboBoxTest, TheHostsFontPropertiesApplyToo) {
  const HWND combo = host.Add("COMBOBOX", CBS_DROPDOWNLIST, "", RECT{10, 10, 160, 200});
  // The property is set before skinning; the expected height is 12 points in screen pixels,
  // negative for a character height.
  test::SetIntProperty(combo, kPropFontSize, 1150);
  SkinComboWindow(combo);
  EXPECT_EQ(test::FontOf(combo).lfHeight, -::MulDiv(12, ScreenPixelsPerInch(), 72));
}

TEST_F(ComboBoxTest, SkinningTwiceKeepsTheFirstObject) {
  const HWND combo = MakeCombo();
  // A second call must keep the skin object made by the first, not replace it.
  SkinComboWindow(combo);
  EXPECT_EQ(SkinControlOf(combo), skin);
}

}  // namespace
}  // namespace kx
