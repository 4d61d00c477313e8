// The caption buttons under the mouse: hover with capture, what a release
// and a double-click do, on real windows with the cursor placed where the
// frame reads it.
#include <gtest/gtest.h>

#include <vector>

#include "skin/frame/frame_globals.h"
#include "skin/frame/frame_layout.h"
#include "skin/frame/frame_properties.h"
#include "tests/skin/frame_test_window.h"

namespace kx::test {
namespace {

// On a 300-pixel-wide window, from its top-left corner: the close slot is
// columns 282..296, maximize 267..281, minimize 252..266 (with all three).
constexpr POINT kClose{290, 10};
// Column 275 lies in the maximize slot 267..281 and column 260 in the minimize slot 252..266.
constexpr POINT kMaximize{275, 10};
constexpr POINT kMinimize{260, 10};
// Column 150 is left of every slot and row 10 is inside the 20-row caption, so it is free caption
// space; row 100 is below the caption, in the client area.
constexpr POINT kFreeCaption{150, 10};
constexpr POINT kClient{150, 100};

// Maximize and restore go through posted messages, so those tests pump the queue for up to this
// long before failing.
constexpr DWORD kPumpLimit = 2000;  // ms

// The frame's actions among what was posted: WM_CLOSE and WM_SYSCOMMAND.
std::vector<MSG> PostedActions(HWND window) {
  std::vector<MSG> actions;
  for (const MSG& m : TakePosted(window)) {
    if (m.message == WM_CLOSE || m.message == WM_SYSCOMMAND) actions.push_back(m);
  }
  return actions;
}

// Converts a window-relative point to the screen, puts the cursor there as well, since a handler
// may read the cursor instead of lParam, and sends the message.
LRESULT SendAt(HWND window, UINT msg, POINT relative) {
  const POINT p = AtWindow(window, relative.x, relative.y);
  MoveCursorTo(p);
  // The two client button messages get 0 in wParam; every other message, WM_MOUSEMOVE included,
  // carries HTCAPTION.
  const WPARAM hit = (msg == WM_LBUTTONUP || msg == WM_LBUTTONDBLCLK) ? 0 : HTCAPTION;
  return ::SendMessageA(window, msg, hit, ScreenLParam(p));
}

// One release: flags, point and message in, and what must be posted; expectedWParam is compared
// with the posted message's wParam, SC_MAXIMIZE for maximize and 0 for close.
struct ReleaseCase {
  const char* name;
  int flags;
  POINT at;
  UINT msg;
  UINT expected;  // 0: nothing posted
  WPARAM expectedWParam;
};

class CaptionRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(CaptionRelease, PostsTheButtonsAction) {
  const ReleaseCase& c = GetParam();
  FrameWindowOptions options;
  options.flags = c.flags;
  FrameWindow frame(options);
  // Drops whatever creation posted, so only the release's posts are counted.
  TakePosted(frame.get());
  SendAt(frame.get(), c.msg, c.at);
  // The release is passed on once whether or not it hit a button.
  EXPECT_EQ(frame.passedOn().Count(c.msg), 1) << c.name;
  const std::vector<MSG> actions = PostedActions(frame.get());
  if (c.expected == 0) {
    EXPECT_TRUE(actions.empty()) << c.name;
    return;
  }
  ASSERT_EQ(actions.size(), 1u) << c.name;
  EXPECT_EQ(actions[0].message, c.expected) << c.name;
  EXPECT_EQ(actions[0].wParam, c.expectedWParam) << c.name;
  // After an action the hover is cleared.
  EXPECT_EQ(GetFrameHover(frame.get()), 0) << c.name;
}

// A captured release arrives as WM_LBUTTONUP and acts like the non-client one. Row 18 is below the
// slots, which take only rows 4..16. Flags 2 has only the close slot, flags 0 has a close button
// that posts nothing, and without a caption or with FrameNone there are no slots.
INSTANTIATE_TEST_SUITE_P(
    Rows, CaptionRelease,
    ::testing::Values(
        ReleaseCase{"close", 15, kClose, WM_NCLBUTTONUP, WM_CLOSE, 0},
        ReleaseCase{"close, captured", 15, kClose, WM_LBUTTONUP, WM_CLOSE, 0},
        ReleaseCase{"maximize", 15, kMaximize, WM_NCLBUTTONUP, WM_SYSCOMMAND, SC_MAXIMIZE},
        ReleaseCase{"maximize, captured", 15, kMaximize, WM_LBUTTONUP, WM_SYSCOMMAND, SC_MAXIMIZE},
        ReleaseCase{"free caption", 15, kFreeCaption, WM_NCLBUTTONUP, 0, 0},
        ReleaseCase{"below the buttons", 15, POINT{290, 18}, WM_NCLBUTTONUP, 0, 0},
        ReleaseCase{"message box close", 2, kClose, WM_NCLBUTTONUP, WM_CLOSE, 0},
        ReleaseCase{"message box: no maximize", 2, kMaximize, WM_NCLBUTTONUP, 0, 0},
        ReleaseCase{"message box: no minimize", 2, kMinimize, WM_NCLBUTTONUP, 0, 0},
        ReleaseCase{"close drawn disabled", 0, kClose, WM_NCLBUTTONUP, 0, 0},
        ReleaseCase{"no caption", FrameNoCaption | 15, kClose, WM_NCLBUTTONUP, 0, 0},
        ReleaseCase{"none", FrameNone | 15, kClose, WM_NCLBUTTONUP, 0, 0}));

// The maximized window is wider, so the maximize slot is found from the right: with a 3-pixel
// border and a 15-pixel close slot it covers Width()-33 to Width()-19, and Width()-25 falls
// inside. Restoring must bring back the exact bounds from before.
TEST(CaptionButtons, MaximizeButtonMaximizesAndRestores) {
  FrameWindow frame;
  HWND window = frame.get();
  const RECT normal = frame.Bounds();
  SendAt(window, WM_NCLBUTTONUP, kMaximize);
  ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(window) != FALSE; }, kPumpLimit));
  // The maximize slot of the maximized window now restores.
  SendAt(window, WM_LBUTTONUP, POINT{frame.Width() - 25, 10});
  ASSERT_TRUE(PumpUntil([&] { return !::IsZoomed(window); }, kPumpLimit));
  const RECT restored = frame.Bounds();
  EXPECT_EQ(restored.left, normal.left);
  EXPECT_EQ(restored.top, normal.top);
  EXPECT_EQ(restored.right, normal.right);
  EXPECT_EQ(restored.bottom, normal.bottom);
}

// No pumping here: the window is iconic as soon as SendAt returns, so minimizing happens during
// the release itself, and the hover set beforehand is cleared.
TEST(CaptionButtons, MinimizeButtonMinimizesAtOnce) {
  FrameWindow frame;
  SetFrameHover(frame.get(), kCaptionMinimize);
  SendAt(frame.get(), WM_NCLBUTTONUP, kMinimize);
  EXPECT_TRUE(::IsIconic(frame.get()));
  EXPECT_EQ(GetFrameHover(frame.get()), 0);
}

TEST(CaptionDoubleClick, MaximizesAndRestoresOnFreeCaptionSpace) {
  FrameWindow frame;
  HWND window = frame.get();
  EXPECT_EQ(SendAt(window, WM_NCLBUTTONDBLCLK, kFreeCaption), 0);
  ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(window) != FALSE; }, kPumpLimit));
  SendAt(window, WM_NCLBUTTONDBLCLK, kFreeCaption);
  ASSERT_TRUE(PumpUntil([&] { return !::IsZoomed(window); }, kPumpLimit));
  // Neither double-click reaches the window's own procedure, though each toggled the maximized
  // state.
  EXPECT_EQ(frame.passedOn().Count(WM_NCLBUTTONDBLCLK), 0);
}

struct DoubleClickCase {
  const char* name;
  int flags;
  int icon;
  POINT at;
  UINT msg;
  UINT expected;  // 0: nothing posted
};

class CaptionDoubleClickTable : public ::testing::TestWithParam<DoubleClickCase> {};

TEST_P(CaptionDoubleClickTable, PostsOnlyWhereItShould) {
  const DoubleClickCase& c = GetParam();
  FrameWindowOptions options;
  options.flags = c.flags;
  FrameWindow frame(options);
  WriteIntProperty(frame.get(), "ICON", c.icon);
  TakePosted(frame.get());
  // In every row the double-click answers 0 and is not passed on, whether or not anything is
  // posted.
  EXPECT_EQ(SendAt(frame.get(), c.msg, c.at), 0) << c.name;
  EXPECT_EQ(frame.passedOn().Count(c.msg), 0) << c.name;
  const std::vector<MSG> actions = PostedActions(frame.get());
  if (c.expected == 0) {
    EXPECT_TRUE(actions.empty()) << c.name;
  } else {
    ASSERT_EQ(actions.size(), 1u) << c.name;
    EXPECT_EQ(actions[0].message, c.expected) << c.name;
  }
}

// Flags 2 has no maximize, so its caption double-click posts nothing, and over a button nothing is
// posted. With the icon set and FrameClose, 10,10 lies in the icon zone at columns 3..21 and posts
// WM_CLOSE; with flags 8 the icon zone does not answer, so the same point counts as caption and
// posts WM_SYSCOMMAND.
INSTANTIATE_TEST_SUITE_P(
    Rows, CaptionDoubleClickTable,
    ::testing::Values(
        DoubleClickCase{"caption", 15, 0, kFreeCaption, WM_NCLBUTTONDBLCLK, WM_SYSCOMMAND},
        DoubleClickCase{"message box caption", 2, 0, kFreeCaption, WM_NCLBUTTONDBLCLK, 0},
        DoubleClickCase{"over a button", 15, 0, kClose, WM_NCLBUTTONDBLCLK, 0},
        DoubleClickCase{"client area", 15, 0, kClient, WM_LBUTTONDBLCLK, 0},
        DoubleClickCase{"icon zone", 2, 1, POINT{10, 10}, WM_NCLBUTTONDBLCLK, WM_CLOSE},
        DoubleClickCase{"icon zone without close", 8, 1, POINT{10, 10}, WM_NCLBUTTONDBLCLK,
                        WM_SYSCOMMAND},
        DoubleClickCase{"no caption", FrameNoCaption | 15, 0, kFreeCaption, WM_NCLBUTTONDBLCLK,
                        0}));

// Capture is released first so the sequence starts without capture, whatever earlier tests left.
TEST(CaptionHover, FollowsTheButtonAndHoldsTheCapture) {
  FrameWindow frame;
  HWND window = frame.get();
  ::ReleaseCapture();
  // Arriving on a button lights it; the capture waits for the next move.
  SendAt(window, WM_NCMOUSEMOVE, kClose);
  EXPECT_EQ(GetFrameHover(window), kCaptionClose);
  EXPECT_EQ(::GetCapture(), nullptr);
  // The second move over the already-lit button is the one that takes the capture.
  SendAt(window, WM_NCMOUSEMOVE, kClose);
  EXPECT_EQ(::GetCapture(), window);
  // Moving to the next button, captured: client messages now.
  SendAt(window, WM_MOUSEMOVE, kMaximize);
  EXPECT_EQ(GetFrameHover(window), kCaptionMaximize);
  EXPECT_EQ(::GetCapture(), window);
  // Off the buttons: the light goes at once, the capture on the move after.
  SendAt(window, WM_MOUSEMOVE, kClient);
  EXPECT_EQ(GetFrameHover(window), 0);
  EXPECT_EQ(::GetCapture(), window);
  // The second move off the buttons is the one that releases the capture.
  SendAt(window, WM_MOUSEMOVE, kClient);
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST(CaptionHover, LeavingTheWindowReleasesTheCapture) {
  FrameWindow frame;
  HWND window = frame.get();
  SendAt(window, WM_NCMOUSEMOVE, kClose);
  SendAt(window, WM_NCMOUSEMOVE, kClose);
  ASSERT_EQ(::GetCapture(), window);
  // Column -40 is outside the window; there the light and the capture both go on the first move.
  SendAt(window, WM_MOUSEMOVE, POINT{-40, 10});
  EXPECT_EQ(GetFrameHover(window), 0);
  EXPECT_EQ(::GetCapture(), nullptr);
}

// Without a caption bar no move lights a button or takes the capture, even two moves on the close
// position.
TEST(CaptionHover, NothingWithoutACaption) {
  for (int flags : {FrameNoCaption | 15, FrameNone | 15}) {
    FrameWindowOptions options;
    options.flags = flags;
    FrameWindow frame(options);
    SendAt(frame.get(), WM_NCMOUSEMOVE, kClose);
    SendAt(frame.get(), WM_NCMOUSEMOVE, kClose);
    EXPECT_EQ(GetFrameHover(frame.get()), 0) << flags;
    EXPECT_EQ(::GetCapture(), nullptr) << flags;
  }
}

TEST(CaptionPress, ClearsTheHoverAndRecomputesTheFrame) {
  FrameWindowOptions options;
  options.visible = false;
  FrameWindow frame(options);
  SetFrameHover(frame.get(), kCaptionClose);
  frame.passedOn().Clear();
  // Clearing after the setter means framesRecomputed counts only what the press did.
  SendAt(frame.get(), WM_NCLBUTTONDOWN, kClose);
  EXPECT_EQ(GetFrameHover(frame.get()), 0);
  EXPECT_EQ(frame.passedOn().Count(WM_NCLBUTTONDOWN), 1);
  // Hidden: only the press's own recompute, not the setter's refresh.
  EXPECT_EQ(frame.passedOn().framesRecomputed, 1);
}

// Records each hammer call; SetUp installs the recorder and TearDown removes it, so tests outside
// the fixture run with no callback. The slot: close starts at 282, and 10 pixels left of that the
// hammer's 15 columns end at 271, so 265 is inside.
class HammerButton : public ::testing::Test {
 protected:
  // Close and hammer: the hammer's slot is columns 257..271 of 300.
  static constexpr POINT kHammer{265, 10};
  struct Call {
    HWND window;
    int id;
    int code;
  };

  void SetUp() override {
    SetHammerCallback([this](HWND window, int id, int code) {
      calls_.push_back(Call{window, id, code});
    });
  }
  void TearDown() override { SetHammerCallback(nullptr); }

  // Filled by the callback in the order of the calls.
  std::vector<Call> calls_;
};

// FrameAlwaysActive is set because a window without the active look has no hammer slot.
TEST_F(HammerButton, ReleaseCallsTheCallbackWithTheId) {
  FrameWindowOptions options;
  options.flags = FrameClose | 0x200 | FrameAlwaysActive;
  FrameWindow frame(options);
  SetFrameId(frame.get(), 42);
  SetFrameHover(frame.get(), kCaptionHammer);
  SendAt(frame.get(), WM_NCLBUTTONUP, kHammer);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].window, frame.get());
  EXPECT_EQ(calls_[0].id, 42);
  // 512 is 0x200, the same bit as in the window's flags.
  EXPECT_EQ(calls_[0].code, 512);
  EXPECT_EQ(GetFrameHover(frame.get()), 0);
}

TEST_F(HammerButton, ReleaseElsewhereOnlyClearsTheHover) {
  FrameWindowOptions options;
  options.flags = FrameClose | 0x200 | FrameAlwaysActive;
  FrameWindow frame(options);
  SetFrameHover(frame.get(), kCaptionClose);
  SendAt(frame.get(), WM_NCLBUTTONUP, kFreeCaption);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(GetFrameHover(frame.get()), 0);
}

// Without FrameAlwaysActive and not the active window, there is no hammer slot, so a release at
// its columns calls nothing.
TEST_F(HammerButton, AnInactiveLookingWindowHasNoHammerSlot) {
  FrameWindowOptions options;
  options.flags = FrameClose | 0x200;
  FrameWindow frame(options);
  ASSERT_NE(::GetActiveWindow(), frame.get());
  SendAt(frame.get(), WM_NCLBUTTONUP, kHammer);
  EXPECT_TRUE(calls_.empty());
}

// No callback is installed outside the fixture, and a release on the hammer then leaves the hover
// in place instead of clearing it.
TEST(HammerButtonUnset, ReleaseLeavesTheHoverWithoutACallback) {
  FrameWindowOptions options;
  options.flags = FrameClose | 0x200 | FrameAlwaysActive;
  FrameWindow frame(options);
  SetFrameHover(frame.get(), kCaptionHammer);
  SendAt(frame.get(), WM_NCLBUTTONUP, POINT{265, 10});
  EXPECT_EQ(GetFrameHover(frame.get()), kCaptionHammer);
}

}  // namespace
}  // namespace kx::test
