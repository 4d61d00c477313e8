// Clicks on skinned buttons: one notification per click, sent by the skin
// while the release is handled and only for a release over the button; the
// space bar clicks once through WM_CHAR.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/controls/skin_button.h"
#include "skin/skin_trace.h"
#include "tests/skin/button_windows.h"
#include "tests/support/case_name.h"

namespace kx {
namespace {

using test::ButtonHost;
using test::MoveTo;
using test::PressAt;
using test::ReleaseAt;

// The control id given to the button; the release test expects the host to report it in the
// BN_CLICKED notification.
constexpr int kId = 41;
// The button is 100 x 30, so the client point (5, 5) is over it and (300, 5) is past its right
// edge.
constexpr RECT kBounds{10, 10, 110, 40};

// Each test gets a new host with one push button, a spy and the skin. TearDown clears the trace
// sink so that a sink lambda capturing a test's locals cannot outlive that test.
class ButtonClickTest : public testing::Test {
 protected:
  void SetUp() override {
    // This keeps the real pointer off the button, so the hot state after a release depends on
    // where a test puts the cursor.
    test::MoveCursorAway();
    button = host.Add("BUTTON", BS_PUSHBUTTON, "OK", kBounds, kId);
    // The spy counts the messages that reach the native button; the tests use it to show which
    // messages the skin keeps for itself.
    spy = std::make_unique<test::MessageSpy>(button);
    SkinButtonWindow(button);
    // If this fails, SetUp stops here, so Skin() can later dereference the cast without a check.
    ASSERT_NE(dynamic_cast<TSkinButton*>(SkinControlOf(button)), nullptr);
  }
  void TearDown() override { SetTraceSink(nullptr); }
  // The skin is looked up again on each call instead of being stored.
  TSkinButton& Skin() { return *dynamic_cast<TSkinButton*>(SkinControlOf(button)); }

  ButtonHost host;
  HWND button = nullptr;
  std::unique_ptr<test::MessageSpy> spy;
};

// A mouse gesture: each step is a message at a client point.
struct Step {
  UINT msg;
  int x;
  int y;
};

// The name is used by CaseName for the instance name; clicks is the number of BN_CLICKED
// notifications the host should count.
struct GestureCase {
  const char* name;
  std::vector<Step> steps;
  int clicks;
};

class GestureTest : public ButtonClickTest, public testing::WithParamInterface<GestureCase> {};

TEST_P(GestureTest, NotifiesOncePerCompletedClick) {
  // Every step except a release carries MK_LBUTTON in wParam, because the button is only down
  // between a press and its release.
  for (const Step& s : GetParam().steps) {
    ::SendMessageA(button, s.msg, s.msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, test::Point(s.x, s.y));
  }
  EXPECT_EQ(host.Clicks(button), GetParam().clicks);
  // Whether or not a click happened, the pressed state must be cleared once the gesture ends.
  EXPECT_EQ(Skin().State() & kSkinPressed, 0);
  // The native button never sees a press, so it never clicks by itself.
  EXPECT_EQ(spy->Count(WM_LBUTTONDOWN), 0);
  // The double-click message is kept from the native button too, so the two clicks in DoubleClick
  // both come from the skin.
  EXPECT_EQ(spy->Count(WM_LBUTTONDBLCLK), 0);
}

// Leaving during a press cancels it even if the pointer comes back before the release. A press
// with no move before it gives no click. A double-click message counts as a second press.
INSTANTIATE_TEST_SUITE_P(
    Gestures, GestureTest,
    testing::Values(
        GestureCase{"HoverPressRelease",
                    {{WM_MOUSEMOVE, 5, 5}, {WM_LBUTTONDOWN, 5, 5}, {WM_LBUTTONUP, 5, 5}}, 1},
        GestureCase{"PressInsideReleaseOutside",
                    {{WM_MOUSEMOVE, 5, 5}, {WM_LBUTTONDOWN, 5, 5}, {WM_MOUSEMOVE, 300, 5},
                     {WM_LBUTTONUP, 300, 5}}, 0},
        GestureCase{"LeaveAndComeBack",
                    {{WM_MOUSEMOVE, 5, 5}, {WM_LBUTTONDOWN, 5, 5}, {WM_MOUSEMOVE, 300, 5},
                     {WM_MOUSEMOVE, 6, 6}, {WM_LBUTTONUP, 6, 6}}, 0},
        GestureCase{"ReleaseWithoutPress", {{WM_MOUSEMOVE, 5, 5}, {WM_LBUTTONUP, 5, 5}}, 0},
        GestureCase{"PressWithoutHover", {{WM_LBUTTONDOWN, 5, 5}, {WM_LBUTTONUP, 5, 5}}, 0},
        GestureCase{"DoubleClick",
                    {{WM_MOUSEMOVE, 5, 5}, {WM_LBUTTONDOWN, 5, 5}, {WM_LBUTTONUP, 5, 5},
                     {WM_MOUSEMOVE, 5, 5}, {WM_LBUTTONDBLCLK, 5, 5}, {WM_LBUTTONUP, 5, 5}}, 2}),
    test::CaseName());

TEST_F(ButtonClickTest, TheNotificationNamesTheButtonAndArrivesDuringTheRelease) {
  MoveTo(button, 5, 5);
  PressAt(button, 5, 5);
  ASSERT_TRUE(host.commands().empty());
  ReleaseAt(button, 5, 5);  // no message pumped in between: sent, not posted
  // Exactly one notification arrives, during the release and not at the press.
  ASSERT_EQ(host.commands().size(), 1u);
  EXPECT_EQ(host.commands()[0].id, kId);
  EXPECT_EQ(host.commands()[0].code, BN_CLICKED);
  EXPECT_EQ(host.commands()[0].control, button);
}

// Hovering both marks the button hot and captures the mouse for it.
TEST_F(ButtonClickTest, APressTakesTheFocusAndTheReleaseLetsTheCursorDecideHot) {
  MoveTo(button, 5, 5);
  EXPECT_TRUE(Skin().Hot());
  EXPECT_EQ(::GetCapture(), button);
  PressAt(button, 5, 5);
  EXPECT_EQ(::GetFocus(), button);
  EXPECT_NE(Skin().State() & kSkinPressed, 0);
  ReleaseAt(button, 5, 5);
  // The real pointer is far away: after the click the button is cold and
  // lets go of the capture.
  EXPECT_FALSE(Skin().Hot());
  EXPECT_NE(::GetCapture(), button);
}

// This puts the real pointer over the button, so after the click it stays hot and keeps the
// capture. The last line moves the pointer away again.
TEST_F(ButtonClickTest, AClickWithThePointerStillOverTheButtonKeepsItHot) {
  RECT screen{};
  ::GetWindowRect(button, &screen);
  ::SetCursorPos(screen.left + 5, screen.top + 5);
  MoveTo(button, 5, 5);
  PressAt(button, 5, 5);
  ReleaseAt(button, 5, 5);
  EXPECT_EQ(host.Clicks(button), 1);
  EXPECT_TRUE(Skin().Hot());
  EXPECT_EQ(::GetCapture(), button);
  test::MoveCursorAway();
}

// Taking the capture away in the middle of a press clears both pressed and hot. The capture is
// given back so the later release reaches the button, and that release then clicks nothing.
TEST_F(ButtonClickTest, LosingTheCaptureCancelsThePress) {
  MoveTo(button, 5, 5);
  PressAt(button, 5, 5);
  ::SetCapture(host.get());
  EXPECT_EQ(Skin().State() & kSkinPressed, 0);
  EXPECT_FALSE(Skin().Hot());
  ::ReleaseCapture();
  ReleaseAt(button, 5, 5);
  EXPECT_EQ(host.Clicks(button), 0);
}

// The key-down and key-up for space stop at the skin, the click comes from WM_CHAR, and KeyPress
// is false again afterwards.
TEST_F(ButtonClickTest, TheSpaceBarClicksOnceThroughTheCharacter) {
  ::SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0x00390001);
  ::SendMessageA(button, WM_CHAR, ' ', 0x00390001);
  ::SendMessageA(button, WM_KEYUP, VK_SPACE, 0xC0390001);
  EXPECT_EQ(host.Clicks(button), 1);
  EXPECT_EQ(spy->Count(WM_KEYDOWN), 0);
  EXPECT_EQ(spy->Count(WM_KEYUP), 0);
  EXPECT_FALSE(Skin().KeyPress());
  // Other keys are the native button's.
  ::SendMessageA(button, WM_KEYDOWN, 'A', 0x001E0001);
  EXPECT_EQ(spy->Count(WM_KEYDOWN), 1);
}

// A space character sent while the button is disabled, or while it is hidden, gives no click.
TEST_F(ButtonClickTest, NoClickFromADisabledOrHiddenButton) {
  ::EnableWindow(button, FALSE);
  ::SendMessageA(button, WM_CHAR, ' ', 0);
  ::EnableWindow(button, TRUE);
  ::ShowWindow(button, SW_HIDE);
  ::SendMessageA(button, WM_CHAR, ' ', 0);
  EXPECT_EQ(host.Clicks(button), 0);
}

// The sink keeps only the texts containing ".Click"; one click must trace exactly the two texts
// below, in that order.
TEST_F(ButtonClickTest, EachClickIsTraced) {
  std::vector<std::string> texts;
  SetTraceSink([&](const std::string& text) {
    if (text.find(".Click") != std::string::npos) texts.push_back(text);
  });
  test::ClickMiddle(button);
  EXPECT_EQ(texts, (std::vector<std::string>{"INIZIO - TSkinCustomButton.Click",
                                             "FINE - TSkinCustomButton.Click"}));
}

}  // namespace
}  // namespace kx
