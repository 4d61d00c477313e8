// The skinned radio button: focusing one checks it and unchecks the other
// skinned radio buttons of its parent, whatever their groups; one click
// notification; the round box drawn transparently.
#include <gtest/gtest.h>

#include <string>

#include "framework/gdi_handles.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/skin_radio_btn.h"
#include "tests/skin/button_windows.h"
#include "tests/skin/color_text.h"
#include "tests/support/case_name.h"

namespace kx {
namespace {

using test::Hex;

class RadioButtonTest : public testing::Test {
 protected:
  void SetUp() override { test::MoveCursorAway(); }
  static HWND Skinned(HWND radio) {
    SkinButtonWindow(radio);
    EXPECT_NE(dynamic_cast<TSkinRadioBtn*>(SkinControlOf(radio)), nullptr);
    return radio;
  }
  HWND MakeRadio(int row, DWORD style = BS_AUTORADIOBUTTON, HWND parent = nullptr) {
    const RECT bounds{10, 10 + 25 * row, 130, 30 + 25 * row};
    if (parent == nullptr) return Skinned(host.Add("BUTTON", style, "Option", bounds, 100 + row));
    return Skinned(test::CreateChild("BUTTON", parent, WS_VISIBLE | style, 0, "Option", bounds));
  }
  static LRESULT Check(HWND radio) { return ::SendMessageA(radio, BM_GETCHECK, 0, 0); }

  test::ButtonHost host;
};

TEST_F(RadioButtonTest, FocusChecksItAndUnchecksItsSkinnedSiblingsOnly) {
  const HWND first = MakeRadio(0, BS_RADIOBUTTON | WS_GROUP);
  const HWND second = MakeRadio(1, BS_RADIOBUTTON);
  const HWND otherGroup = MakeRadio(2, BS_RADIOBUTTON | WS_GROUP);
  const HWND plain = host.Add("BUTTON", BS_RADIOBUTTON, "plain", RECT{10, 85, 130, 105});
  // A container on the same parent, with a radio button of its own.
  const HWND panel = host.Add("STATIC", 0, "", RECT{150, 10, 390, 120});
  const HWND nested = MakeRadio(0, BS_RADIOBUTTON, panel);
  test::ButtonHost otherHost;
  const HWND elsewhere = Skinned(otherHost.Add("BUTTON", BS_RADIOBUTTON, "x", RECT{10, 10, 130, 30}));
  for (HWND radio : {first, second, otherGroup, plain, nested, elsewhere})
    ::SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);

  ::SetFocus(second);
  EXPECT_EQ(Check(second), BST_CHECKED);
  EXPECT_EQ(Check(first), BST_UNCHECKED);
  EXPECT_EQ(Check(otherGroup), BST_UNCHECKED);  // another WS_GROUP group: still unchecked
  EXPECT_EQ(Check(plain), BST_CHECKED);         // not skinned
  EXPECT_EQ(Check(nested), BST_CHECKED);        // a grandchild
  EXPECT_EQ(Check(elsewhere), BST_CHECKED);     // another parent
}

TEST_F(RadioButtonTest, AClickChecksItAndNotifiesOnce) {
  const HWND first = MakeRadio(0);
  const HWND second = MakeRadio(1);
  ::SendMessageA(first, BM_SETCHECK, BST_CHECKED, 0);
  // With the pointer still over it after the release, the button keeps the
  // capture and the native control its press: it notifies, and so would a
  // click of the skin's own.
  test::MoveCursorOver(second);
  test::ClickMiddle(second);
  test::PumpMessages(20);
  test::MoveCursorAway();
  EXPECT_EQ(Check(second), BST_CHECKED);
  EXPECT_EQ(Check(first), BST_UNCHECKED);
  EXPECT_EQ(host.Clicks(second), 1);
  EXPECT_EQ(SkinControlOf(second)->State() & kSkinPressed, 0);
}

TEST_F(RadioButtonTest, TheSpaceBarChecksItAndNotifiesOnce) {
  const HWND first = MakeRadio(0);
  const HWND second = MakeRadio(1);
  ::SendMessageA(first, BM_SETCHECK, BST_CHECKED, 0);
  ::SendMessageA(second, WM_KEYDOWN, VK_SPACE, 0x00390001);
  ::SendMessageA(second, WM_CHAR, ' ', 0x00390001);
  ::SendMessageA(second, WM_KEYUP, VK_SPACE, 0xC0390001);
  test::PumpMessages(20);
  EXPECT_EQ(Check(second), BST_CHECKED);
  EXPECT_EQ(Check(first), BST_UNCHECKED);
  EXPECT_EQ(host.Clicks(second), 1);
  EXPECT_FALSE(dynamic_cast<TSkinRadioBtn*>(SkinControlOf(second))->KeyPress());
}

struct RadioPaintCase {
  const char* name;
  LRESULT check;
  bool enabled;
  const char* bitmap;
};

class RadioPaintTest : public RadioButtonTest, public testing::WithParamInterface<RadioPaintCase> {};

TEST_P(RadioPaintTest, ShowsTheBitmapOfItsStateOverTheBackground) {
  const HWND radio = MakeRadio(0, BS_RADIOBUTTON);
  OwnedBrush brush(::CreateSolidBrush(Hex(0x306090)));
  host.AnswerColorWith(brush.get());
  ::SendMessageA(radio, BM_SETCHECK, GetParam().check, 0);
  ::EnableWindow(radio, GetParam().enabled);
  test::MemoryCanvas canvas(120, 20, 0);
  test::PaintSkin(radio, canvas);
  // 11 x 12, placed as a 13-pixel box would be: row (20 - 13) / 2.
  const test::ResourcePicture picture(GetParam().bitmap);
  EXPECT_EQ(picture.height(), 12);
  EXPECT_EQ(test::PictureDifferences(canvas, picture, 0, 3, true, Hex(0x306090)), "");
}

INSTANTIATE_TEST_SUITE_P(
    States, RadioPaintTest,
    testing::Values(RadioPaintCase{"Checked", BST_CHECKED, true, "RADIOBUTTON_EC"},
                    RadioPaintCase{"Unchecked", BST_UNCHECKED, true, "RADIOBUTTON_EU"},
                    RadioPaintCase{"DisabledChecked", BST_CHECKED, false, "RADIOBUTTON_DC"},
                    RadioPaintCase{"DisabledUnchecked", BST_UNCHECKED, false, "RADIOBUTTON_DU"}),
    test::CaseName());

TEST_F(RadioButtonTest, AChangeByTheApplicationRepaintsTheSkin) {
  const HWND radio = MakeRadio(0);
  ::UpdateWindow(radio);
  ::SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_TRUE(::GetUpdateRect(radio, nullptr, FALSE));
}

}  // namespace
}  // namespace kx
