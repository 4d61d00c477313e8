// The skinned check box: every style takes the inverse of its state at a
// click, the native control still sends the one notification, and the box
// is painted from the skin bitmaps by state.
#include <gtest/gtest.h>

#include <string>

#include "framework/gdi_handles.h"
#include "skin/controls/button_check_paint.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/skin_check_box.h"
#include "skin/draw/skin_palette.h"
#include "tests/skin/button_windows.h"
#include "tests/skin/color_text.h"
#include "tests/support/case_name.h"

namespace kx {
namespace {

using test::Hex;

constexpr RECT kBounds{10, 10, 130, 30};  // a 120 x 20 client: the box at row (20 - 13) / 2
// (20 - 13) / 2 is 3 in integer division, the first row of the box in the client.
constexpr int kBoxTop = 3;

// Each test gets a fresh host. SetUp parks the real pointer out of the way, so hover and press
// come only from the sent messages.
class CheckBoxTest : public testing::Test {
 protected:
  void SetUp() override { test::MoveCursorAway(); }
  HWND MakeCheck(DWORD style, const char* text = "Check") {
    // Control id 7. The cast checks that skinning a check-box style gave a check-box skin object,
    // and the test continues with an EXPECT failure if not.
    const HWND box = host.Add("BUTTON", style, text, kBounds, 7);
    SkinButtonWindow(box);
    EXPECT_NE(dynamic_cast<TSkinCheckBox*>(SkinControlOf(box)), nullptr);
    return box;
  }
  static LRESULT Check(HWND box) { return ::SendMessageA(box, BM_GETCHECK, 0, 0); }
  // The posted change lands once the queue is pumped.
  static LRESULT Settled(HWND box) {
    test::PumpMessages(30);
    return Check(box);
  }

  test::ButtonHost host;
};

// before is set with BM_SETCHECK ahead of the click, and after is the state expected once the
// queue is pumped.
struct ToggleCase {
  const char* name;
  DWORD style;
  LRESULT before;
  LRESULT after;
};

class CheckToggleTest : public CheckBoxTest, public testing::WithParamInterface<ToggleCase> {};

TEST_P(CheckToggleTest, AClickGivesTheInverseOfTheStateAtRelease) {
  const HWND box = MakeCheck(GetParam().style);
  ::SendMessageA(box, BM_SETCHECK, GetParam().before, 0);
  ASSERT_EQ(Check(box), GetParam().before);
  test::ClickMiddle(box);
  EXPECT_EQ(Settled(box), GetParam().after);
  // Exactly one notification: the skin's toggling must add no second BN_CLICKED.
  EXPECT_EQ(host.Clicks(box), 1);  // the native control's own
}

// Even BS_CHECKBOX and BS_3STATE are expected to toggle, and from indeterminate (2) a click gives
// checked (1), not unchecked.
INSTANTIATE_TEST_SUITE_P(
    Styles, CheckToggleTest,
    testing::Values(ToggleCase{"CheckBoxOn", BS_CHECKBOX, 0, 1},
                    ToggleCase{"CheckBoxOff", BS_CHECKBOX, 1, 0},
                    ToggleCase{"AutoOn", BS_AUTOCHECKBOX, 0, 1},
                    ToggleCase{"AutoOff", BS_AUTOCHECKBOX, 1, 0},
                    ToggleCase{"ThreeStateOn", BS_3STATE, 0, 1},
                    ToggleCase{"ThreeStateOff", BS_3STATE, 1, 0},
                    ToggleCase{"ThreeStateIndeterminate", BS_3STATE, 2, 1},
                    ToggleCase{"AutoThreeStateOn", BS_AUTO3STATE, 0, 1},
                    ToggleCase{"AutoThreeStateOff", BS_AUTO3STATE, 1, 0},
                    ToggleCase{"AutoThreeStateIndeterminate", BS_AUTO3STATE, 2, 1}),
    test::CaseName());

TEST_F(CheckBoxTest, AThreeStateBoxLeavesIndeterminateAndThenAlternates) {
  const HWND box = MakeCheck(BS_AUTO3STATE);
  ::SendMessageA(box, BM_SETCHECK, BST_INDETERMINATE, 0);
  // From indeterminate the states go checked, unchecked, checked, unchecked, never back to
  // indeterminate, with one notification per click, so four in all.
  const LRESULT expected[] = {BST_CHECKED, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED};
  for (LRESULT want : expected) {
    test::ClickMiddle(box);
    EXPECT_EQ(Settled(box), want);
  }
  EXPECT_EQ(host.Clicks(box), 4);
}

struct CancelCase {
  const char* name;
  void (*gesture)(HWND);
};

class CheckCancelTest : public CheckBoxTest, public testing::WithParamInterface<CancelCase> {};

// The box starts unchecked as created, and no gesture here may check it or send BN_CLICKED.
TEST_P(CheckCancelTest, NoCompletedClickNoChange) {
  const HWND box = MakeCheck(BS_AUTOCHECKBOX);
  GetParam().gesture(box);
  EXPECT_EQ(Settled(box), BST_UNCHECKED);
  EXPECT_EQ(host.Clicks(box), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, CheckCancelTest,
    testing::Values(
        CancelCase{"PressInsideLeaveReleaseOutside",
                   [](HWND b) {
                     // (5, 5) lies inside the 120 x 20 client, while x 300 is past its right edge
                     // at 120.
                     test::MoveTo(b, 5, 5);
                     test::PressAt(b, 5, 5);
                     test::MoveTo(b, 300, 5);
                     test::ReleaseAt(b, 300, 5);
                   }},
        CancelCase{"PressInsideReleaseOutside",
                   [](HWND b) {
                     test::MoveTo(b, 5, 5);
                     test::PressAt(b, 5, 5);
                     test::ReleaseAt(b, 300, 5);
                   }},
        // A press that began elsewhere and was dragged over the box.
        CancelCase{"ReleaseWithoutPress",
                   [](HWND b) {
                     // Hover and release only, with no press on this control first.
                     test::MoveTo(b, 5, 5);
                     test::ReleaseAt(b, 5, 5);
                   }}),
    test::CaseName());

// The lParams follow the keyboard message layout with a repeat count of 1; WM_KEYUP's also carries
// the previous-state and transition bits.
TEST_F(CheckBoxTest, TheSpaceBarTogglesOnceWithOneNotification) {
  const HWND box = MakeCheck(BS_AUTOCHECKBOX);
  ::SendMessageA(box, WM_KEYDOWN, VK_SPACE, 0x00390001);
  ::SendMessageA(box, WM_CHAR, ' ', 0x00390001);
  ::SendMessageA(box, WM_KEYUP, VK_SPACE, 0xC0390001);
  EXPECT_EQ(Settled(box), BST_CHECKED);
  EXPECT_EQ(host.Clicks(box), 1);
}

// ---- Painting ----------------------------------------------------------------

struct BoxCase {
  const char* name;
  LRESULT check;
  bool enabled;
  const char* bitmap;
};

class CheckBoxPaintTest : public CheckBoxTest, public testing::WithParamInterface<BoxCase> {};

// BS_AUTO3STATE allows every state in the table, including indeterminate. The canvas starts black
// and the picture is compared opaque at (0, kBoxTop).
TEST_P(CheckBoxPaintTest, ShowsTheBitmapOfItsState) {
  const HWND box = MakeCheck(BS_AUTO3STATE);
  ::SendMessageA(box, BM_SETCHECK, GetParam().check, 0);
  ::EnableWindow(box, GetParam().enabled);
  test::MemoryCanvas canvas(120, 20, 0);
  test::PaintSkin(box, canvas);
  const test::ResourcePicture picture(GetParam().bitmap);
  EXPECT_EQ(test::PictureDifferences(canvas, picture, 0, kBoxTop, false, 0), "");
}

// The indeterminate state is expected to show the same bitmap as unchecked.
INSTANTIATE_TEST_SUITE_P(
    States, CheckBoxPaintTest,
    testing::Values(BoxCase{"Checked", BST_CHECKED, true, "CHECKBOX_EC"},
                    BoxCase{"Unchecked", BST_UNCHECKED, true, "CHECKBOX_EU"},
                    BoxCase{"IndeterminateShowsUnchecked", BST_INDETERMINATE, true, "CHECKBOX_EU"},
                    BoxCase{"DisabledChecked", BST_CHECKED, false, "CHECKBOX_DC"},
                    BoxCase{"DisabledUnchecked", BST_UNCHECKED, false, "CHECKBOX_DU"}),
    test::CaseName());

// An empty caption leaves no text pixels. (15, 10) is right of the box, (119, 0) is the far corner
// and (5, 1) is above the box, which starts at row 3.
TEST_F(CheckBoxTest, TheBackgroundIsTheColourOfTheParentsBrush) {
  const HWND box = MakeCheck(BS_AUTOCHECKBOX, "");
  OwnedBrush brush(::CreateSolidBrush(Hex(0x204060)));
  host.AnswerColorWith(brush.get());
  test::MemoryCanvas canvas(120, 20, 0);
  test::PaintSkin(box, canvas);
  EXPECT_EQ(canvas.Pixel(15, 10), Hex(0x204060));
  EXPECT_EQ(canvas.Pixel(119, 0), Hex(0x204060));
  EXPECT_EQ(canvas.Pixel(5, 1), Hex(0x204060));  // above the box

  // nullptr is a held value, so the parent answers with a null brush rather than getting default
  // handling.
  host.AnswerColorWith(nullptr);  // no brush: the system button face
  test::PaintSkin(box, canvas);
  EXPECT_EQ(canvas.Pixel(15, 10), ::GetSysColor(COLOR_BTNFACE));
}

// A white parent brush makes any caption ink stand out from the background.
TEST_F(CheckBoxTest, TheCaptionIsBlackOrEmbossedGrey) {
  const HWND box = MakeCheck(BS_AUTOCHECKBOX, "Remember me");
  OwnedBrush white(::CreateSolidBrush(Hex(0xFFFFFF)));
  host.AnswerColorWith(white.get());
  test::MemoryCanvas canvas(120, 20, 0);
  test::PaintSkin(box, canvas);
  EXPECT_GT(test::PixelsIn(canvas, clSkinText), 10);
  EXPECT_EQ(test::PixelsIn(canvas, clSkinTextDisabled), 0);

  ::EnableWindow(box, FALSE);
  test::PaintSkin(box, canvas);
  EXPECT_GT(test::PixelsIn(canvas, clSkinTextDisabled), 10);
  // The box's own black pixels aside, no caption ink is black.
  int black = 0;
  // Counting starts at kCheckCaptionLeft so the box's own black pixels are skipped.
  for (int y = 0; y < 20; ++y)
    for (int x = kCheckCaptionLeft; x < 120; ++x) black += canvas.Pixel(x, y) == clSkinText;
  EXPECT_EQ(black, 0);
}

TEST_F(CheckBoxTest, AFocusedBoxHasADottedRectangleAroundItsCaption) {
  // A second button takes the focus, so the box can be painted without it.
  const HWND other = host.Add("BUTTON", BS_PUSHBUTTON, "x", RECT{200, 10, 240, 30});
  const HWND box = MakeCheck(BS_AUTOCHECKBOX, "Focus");
  OwnedBrush white(::CreateSolidBrush(Hex(0xFFFFFF)));
  host.AnswerColorWith(white.get());
  test::MemoryCanvas canvas(120, 20, 0);
  // Top of the dotted rectangle: row 2 - 2 = 0, from x 17 along the caption.
  ::SetFocus(other);
  test::PaintSkin(box, canvas);
  // Row 0 from x 17 up to 40 stays white unless a focus rectangle is drawn.
  EXPECT_EQ(test::PixelsOtherThan(canvas, 0, 17, 40, Hex(0xFFFFFF)), 0);
  ::SetFocus(box);
  test::PaintSkin(box, canvas);
  EXPECT_GT(test::PixelsOtherThan(canvas, 0, 17, 40, Hex(0xFFFFFF)), 3);
  // Not past the caption's end.
  EXPECT_EQ(test::PixelsOtherThan(canvas, 0, 80, 120, Hex(0xFFFFFF)), 0);
}

TEST_F(CheckBoxTest, AChangeByTheApplicationShowsInTheSkinsLook) {
  const HWND box = MakeCheck(BS_AUTOCHECKBOX);
  ::UpdateWindow(box);
  ::SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
  // The native control drew its own look straight away; the skin's comes
  // back with the next paint.
  ::UpdateWindow(box);
  test::MemoryCanvas screen(120, 20, 0);
  {
    // Copies what is really on screen in the box's client into a memory canvas, so it can be
    // compared like a skin paint.
    const WindowDC dc = WindowDC::Client(box);
    ::BitBlt(screen.dc(), 0, 0, 120, 20, dc.get(), 0, 0, SRCCOPY);
  }
  EXPECT_EQ(test::PictureDifferences(screen, test::ResourcePicture("CHECKBOX_EC"), 0, kBoxTop, false, 0),
            "");
}

}  // namespace
}  // namespace kx
