// The frame's message table on real windows: what it consumes, what it
// passes on to the window's own procedure, and what it answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/frame/frame_globals.h"
#include "skin/frame/frame_layout.h"
#include "skin/frame/frame_properties.h"
#include "skin/skin_properties.h"
#include "tests/skin/frame_test_window.h"

namespace kx::test {
namespace {

// One row of the message table: passedOn says whether the window's own procedure must see the
// message exactly once or not at all, and result is compared only when checkResult is set, so rows
// that pass a message on leave its answer unchecked.
struct TableRow {
  const char* name;
  UINT msg;
  WPARAM wParam;
  bool passedOn;
  bool checkResult;
  LRESULT result;
};

class FrameMessageTable : public ::testing::TestWithParam<TableRow> {};

TEST_P(FrameMessageTable, ConsumesOrPassesOn) {
  const TableRow& row = GetParam();
  // A new window for each row, so counts and hover from one row never carry into the next.
  FrameWindow frame;
  ASSERT_NE(frame.get(), nullptr);
  // A point on the free caption space, wherever a handler looks.
  const POINT caption = AtWindow(frame.get(), 150, 10);
  MoveCursorTo(caption);
  // Clearing here drops what the window received while it was created and shown, so the count
  // below covers only the one sent message.
  frame.passedOn().messages.clear();
  const LRESULT result = ::SendMessageA(frame.get(), row.msg, row.wParam, ScreenLParam(caption));
  // Expects exactly 1 or exactly 0: a message passed on twice fails as surely as one swallowed by
  // mistake.
  EXPECT_EQ(frame.passedOn().Count(row.msg), row.passedOn ? 1 : 0) << row.name;
  if (row.checkResult) {
    EXPECT_EQ(result, row.result) << row.name;
  }
  // Whatever the handler posted is drained while the window still exists, so the thread's queue
  // starts empty for the next row.
  TakePosted(frame.get());
}

// The first seven rows are consumed with a fixed answer: HTCAPTION for the caption point, 0 for
// paint, double-clicks and the keyboard menu, and TRUE for activation both ways, which lets a
// deactivation go ahead. SC_KEYMENU is swallowed while another system command passes on, and
// moves, presses and releases pass on in both their client and non-client forms.
INSTANTIATE_TEST_SUITE_P(
    Rows, FrameMessageTable,
    ::testing::Values(
        TableRow{"hit test", WM_NCHITTEST, 0, false, true, HTCAPTION},
        TableRow{"non-client paint", WM_NCPAINT, 1, false, true, 0},
        TableRow{"activate", WM_NCACTIVATE, TRUE, false, true, TRUE},
        TableRow{"deactivate", WM_NCACTIVATE, FALSE, false, true, TRUE},
        TableRow{"non-client double-click", WM_NCLBUTTONDBLCLK, HTCAPTION, false, true, 0},
        TableRow{"client double-click", WM_LBUTTONDBLCLK, 0, false, true, 0},
        TableRow{"keyboard menu", WM_SYSCOMMAND, SC_KEYMENU, false, true, 0},
        TableRow{"other system command", WM_SYSCOMMAND, 0xF0F0, true, false, 0},
        TableRow{"non-client move", WM_NCMOUSEMOVE, HTCAPTION, true, false, 0},
        TableRow{"client move", WM_MOUSEMOVE, 0, true, false, 0},
        TableRow{"non-client press", WM_NCLBUTTONDOWN, HTCAPTION, true, false, 0},
        TableRow{"client press", WM_LBUTTONDOWN, 0, true, false, 0},
        TableRow{"non-client release", WM_NCLBUTTONUP, HTCAPTION, true, false, 0},
        TableRow{"client release", WM_LBUTTONUP, 0, true, false, 0},
        TableRow{"anything else", WM_USER + 7, 0, true, false, 0}));

TEST(FrameMessages, KeyboardMenuIsSwallowedOnTheMessageBoxFrame) {
  FrameWindowOptions options;
  options.flags = FrameClose;
  FrameWindow frame(options);
  // Alt and F10 arrive as this command; a neighbouring value is not it.
  EXPECT_EQ(::SendMessageA(frame.get(), WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
  // The check goes by wParam: with VK_F10 in lParam the command is still SC_KEYMENU and is
  // swallowed the same way.
  EXPECT_EQ(::SendMessageA(frame.get(), WM_SYSCOMMAND, SC_KEYMENU, VK_F10), 0);
  EXPECT_EQ(frame.passedOn().Count(WM_SYSCOMMAND), 0);
}

// SetWindowTextA arrives as WM_SETTEXT; it is passed on once, and reading the text back shows it
// was stored.
TEST(FrameMessages, SetTextPassesOnAndKeepsTheText) {
  FrameWindow frame;
  EXPECT_TRUE(::SetWindowTextA(frame.get(), "Calderion"));
  EXPECT_EQ(frame.passedOn().Count(WM_SETTEXT), 1);
  char text[32] = {};
  ::GetWindowTextA(frame.get(), text, sizeof text);
  EXPECT_STREQ(text, "Calderion");
}

// The window spans columns -200..99 and rows -150..49, so most points have negative screen
// coordinates and hit-test correctly only if the lParam halves are read as signed. Worked: {97, 0}
// is 3 columns inside the right end at 100, within the 4-pixel edge, so HTRIGHT; {95, -145} is 5
// pixels from both the right end and the top, inside the 6-pixel corner, so HTTOPRIGHT; {-50, 47}
// is 3 rows above 50, so HTBOTTOM.
TEST(FrameMessages, HitTestReadsSignedCoordinates) {
  FrameWindowOptions options;
  options.bounds = RECT{-200, -150, 100, 50};
  FrameWindow frame(options);
  const struct {
    POINT p;
    LRESULT expected;
  } cases[] = {{{-200, -150}, HTTOPLEFT},    {{-200, 0}, HTLEFT},       {{99, 49}, HTBOTTOMRIGHT},
               {{-50, -140}, HTCAPTION},     {{-50, 0}, HTCLIENT},      {{97, 0}, HTRIGHT},
               {{-50, 47}, HTBOTTOM},        {{95, -145}, HTTOPRIGHT}};
  for (const auto& c : cases) {
    EXPECT_EQ(::SendMessageA(frame.get(), WM_NCHITTEST, 0, ScreenLParam(c.p)), c.expected)
        << c.p.x << "," << c.p.y;
  }
}

// expected is in window coordinates: its left and top are checked against the client origin's
// offset from the window corner, its width and height against the client size.
struct ClientCase {
  const char* name;
  int flags;
  DWORD style;
  RECT expected;  // client area relative to the window's top-left corner
};

class FrameClientArea : public ::testing::TestWithParam<ClientCase> {};

TEST_P(FrameClientArea, SitsInsideTheFrame) {
  const ClientCase& c = GetParam();
  FrameWindowOptions options;
  options.flags = c.flags;
  options.style = c.style;
  FrameWindow frame(options);
  RECT client{};
  ::GetClientRect(frame.get(), &client);
  // The client origin mapped to the screen, minus the window's own top-left, gives where the
  // client area starts inside the frame.
  POINT origin{0, 0};
  ::ClientToScreen(frame.get(), &origin);
  const RECT window = frame.Bounds();
  EXPECT_EQ(origin.x - window.left, c.expected.left) << c.name;
  EXPECT_EQ(origin.y - window.top, c.expected.top) << c.name;
  EXPECT_EQ(client.right, c.expected.right - c.expected.left) << c.name;
  EXPECT_EQ(client.bottom, c.expected.bottom - c.expected.top) << c.name;
}

// The default window is 300 by 200: a 3-pixel border on three sides and a 20-pixel caption give
// {3, 20, 297, 197}; without a caption the top is the border too, and FrameNone leaves the native
// 1-pixel WS_BORDER in place.
INSTANTIATE_TEST_SUITE_P(
    Flags, FrameClientArea,
    ::testing::Values(
        ClientCase{"caption bar", 15, WS_POPUP, {3, 20, 297, 197}},
        ClientCase{"message box", 2, WS_POPUP, {3, 20, 297, 197}},
        ClientCase{"no caption: a 3-pixel border", FrameNoCaption | 15, WS_POPUP, {3, 3, 297, 197}},
        ClientCase{"none: the native frame", FrameNone | 15, WS_POPUP | WS_BORDER,
                   {1, 1, 299, 199}},
        // A native caption or border is the frame's: the client area is
        // where the frame puts it, whatever made the window.
        ClientCase{"native caption and border", 15, WS_POPUP | WS_CAPTION | WS_SYSMENU, {3, 20, 297, 197}},
        ClientCase{"native sizing frame", 15, WS_OVERLAPPEDWINDOW, {3, 20, 297, 197}},
        ClientCase{"native dialog frame", 2, WS_POPUP | WS_DLGFRAME, {3, 20, 297, 197}}));

// FrameNone keeps the native client area, yet painting and activation are still consumed and the
// top band still answers HTCAPTION.
TEST(FrameMessages, FrameNoneStillAnswersPaintActivationAndHitTests) {
  FrameWindowOptions options;
  options.flags = FrameNone | 15;
  options.style = WS_POPUP | WS_BORDER;
  FrameWindow frame(options);
  EXPECT_EQ(::SendMessageA(frame.get(), WM_NCPAINT, 1, 0), 0);
  EXPECT_EQ(::SendMessageA(frame.get(), WM_NCACTIVATE, TRUE, 0), TRUE);
  EXPECT_EQ(frame.passedOn().Count(WM_NCPAINT), 0);
  EXPECT_EQ(frame.passedOn().Count(WM_NCACTIVATE), 0);
  const POINT caption = AtWindow(frame.get(), 150, 10);
  EXPECT_EQ(::SendMessageA(frame.get(), WM_NCHITTEST, 0, ScreenLParam(caption)), HTCAPTION);
}

// propose says whether the passed-on procedure writes minTrack into the record, answer is what it
// returns, and an expectedMax of {0, 0} means the system's 2000 by 1500 stays untouched.
struct MinMaxCase {
  const char* name;
  bool propose;
  POINT proposed;
  LRESULT answer;
  int minX, minY, maxX, maxY;  // host properties, 0 for none
  POINT expectedMin;
  POINT expectedMax;  // {0, 0}: as the system proposed
};

class FrameTracking : public ::testing::TestWithParam<MinMaxCase> {};

TEST_P(FrameTracking, LimitsTheTrackingSize) {
  const MinMaxCase& c = GetParam();
  FrameWindow frame;
  PassedOn& passedOn = frame.passedOn();
  passedOn.proposeMinTrack = c.propose;
  passedOn.minTrack = c.proposed;
  passedOn.minMaxAnswer = c.answer;
  const struct {
    const char* name;
    int value;
  } host[] = {{kPropMinX, c.minX}, {kPropMinY, c.minY}, {kPropMaxX, c.maxX}, {kPropMaxY, c.maxY}};
  // Only non-zero values are written, so a 0 in the row means the property is absent rather than
  // set to 0.
  for (const auto& h : host) {
    if (h.value != 0) WriteIntProperty(frame.get(), h.name, h.value);
  }
  // The system's own proposal; 10 by 5 is under the 132 by 23 floor, so it ends raised unless a
  // host property or the passed-on procedure asks for more.
  MINMAXINFO info{};
  info.ptMinTrackSize = POINT{10, 5};
  info.ptMaxTrackSize = POINT{2000, 1500};
  // The frame answers 0 and passes the message on exactly once even when the passed-on procedure
  // answers 1; the floor still applies to what that procedure proposed, so 50 by 10 ends as 132 by
  // 23.
  EXPECT_EQ(::SendMessageA(frame.get(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0)
      << c.name;
  EXPECT_EQ(passedOn.Count(WM_GETMINMAXINFO), 1) << c.name;
  EXPECT_EQ(info.ptMinTrackSize.x, c.expectedMin.x) << c.name;
  EXPECT_EQ(info.ptMinTrackSize.y, c.expectedMin.y) << c.name;
  const POINT expectedMax = c.expectedMax.x != 0 ? c.expectedMax : POINT{2000, 1500};
  EXPECT_EQ(info.ptMaxTrackSize.x, expectedMax.x) << c.name;
  EXPECT_EQ(info.ptMaxTrackSize.y, expectedMax.y) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FrameTracking,
    ::testing::Values(
        MinMaxCase{"system's minimum raised", false, {}, 0, 0, 0, 0, 0, {132, 23}, {}},
        MinMaxCase{"smaller proposal raised", true, {50, 10}, 0, 0, 0, 0, 0, {132, 23}, {}},
        MinMaxCase{"larger proposal kept", true, {200, 50}, 0, 0, 0, 0, 0, {200, 50}, {}},
        MinMaxCase{"non-zero answer limited alike", true, {50, 10}, 1, 0, 0, 0, 0, {132, 23}, {}},
        MinMaxCase{"host minimum", false, {}, 0, 300, 40, 0, 0, {300, 40}, {}},
        MinMaxCase{"host minimum below the floor", false, {}, 0, 100, 10, 0, 0, {132, 23}, {}},
        MinMaxCase{"host maximum", false, {}, 0, 0, 0, 500, 400, {132, 23}, {500, 400}}));

// Without a record in lParam the frame applies no limits and returns exactly what the default
// procedure gives for the same call, after passing it on once.
TEST(FrameMessages, MinMaxWithoutARecordIsPassedOnAsItIs) {
  FrameWindow frame;
  const LRESULT answer = ::DefWindowProcA(frame.get(), WM_GETMINMAXINFO, 0, 0);
  EXPECT_EQ(::SendMessageA(frame.get(), WM_GETMINMAXINFO, 0, 0), answer);
  EXPECT_EQ(frame.passedOn().Count(WM_GETMINMAXINFO), 1);
}

TEST(FrameMessages, DestroyRemovesTheFramePropertiesBeforePassingOn) {
  FrameWindow frame;
  HWND window = frame.get();
  // Every frame property gets a value first, so a name left in the list can only mean destruction
  // did not remove it.
  for (const char* name : {kPropFrameBlock, kPropMinX, kPropMinY, kPropMaxX, kPropMaxY, kPropIcon}) {
    WriteIntProperty(window, name, 7);
  }
  SetFrameColor(window, 0x123456);
  SetFrameId(window, 9);
  SetFrameHover(window, kCaptionClose);
  RegisterScrollingCaption(window);
  frame.Destroy();
  // Only what a host set and removes itself is left, and the subclassing,
  // which the skinned window's own procedure undoes after the frame.
  const std::vector<std::string> expected = {"MAXX", "MAXY", "ICON", "KXSkin_OldWndProc"};
  EXPECT_EQ(frame.passedOn().propertiesAtDestroy, expected);
  // procedureAtEnd holding PassedOnProc shows the frame's own procedure was no longer installed
  // when destruction finished.
  EXPECT_EQ(frame.passedOn().procedureAtEnd, reinterpret_cast<LONG_PTR>(&PassedOnProc));
  // Destruction also drops the window from the scrolling-caption registration.
  EXPECT_FALSE(IsScrollingCaption(window));
}

TEST(FrameProperties, SettersStoreAndReadersAnswer) {
  FrameWindow frame;
  HWND window = frame.get();
  SetFrameFlags(window, 0x10B);
  SetFrameHover(window, kCaptionMaximize);
  SetFrameColor(window, 0x00C08040);
  // -1 checks that a negative id survives being stored and read back.
  SetFrameId(window, -1);
  WriteIntProperty(window, kPropIcon, 3);
  EXPECT_EQ(GetFrameFlags(window), 0x10B);
  EXPECT_EQ(GetFrameHover(window), kCaptionMaximize);
  EXPECT_EQ(GetFrameColor(window), 0x00C08040);
  EXPECT_EQ(GetFrameId(window), -1);
  EXPECT_EQ(GetFrameIcon(window), 3);
  // The flags are held in the property's handle value itself, so GetPropA returns 0x10B as that
  // very number.
  EXPECT_EQ(::GetPropA(window, "WFLAG"), reinterpret_cast<HANDLE>(0x10B));
}

// With the properties removed, and the icon property never written, each reader falls back to 0.
TEST(FrameProperties, AWindowWithoutThemReadsZero) {
  FrameWindow frame;
  ::RemovePropA(frame.get(), kPropFrameFlags);
  ::RemovePropA(frame.get(), kPropFrameId);
  EXPECT_EQ(GetFrameFlags(frame.get()), 0);
  EXPECT_EQ(GetFrameId(frame.get()), 0);
  EXPECT_EQ(GetFrameIcon(frame.get()), 0);
}

// InitFrameFlags replaces the earlier 2 with 15, returns the new value and clears the hover that
// was set.
TEST(FrameProperties, InitSetsNoHoverAndFifteen) {
  FrameWindowOptions options;
  options.visible = false;
  FrameWindow frame(options);
  SetFrameHover(frame.get(), kCaptionClose);
  SetFrameFlags(frame.get(), 2);
  EXPECT_EQ(InitFrameFlags(frame.get()), 15);
  EXPECT_EQ(GetFrameFlags(frame.get()), 15);
  EXPECT_EQ(GetFrameHover(frame.get()), 0);
}

// A hidden frame is not recomputed when a setter runs; once it is shown, each of the four setters
// recomputes it once, hence 4.
TEST(FrameProperties, SettersRefreshOnlyAVisibleFrame) {
  FrameWindowOptions options;
  options.visible = false;
  FrameWindow frame(options);
  SetFrameFlags(frame.get(), 2);
  SetFrameColor(frame.get(), 0xFF);
  EXPECT_EQ(frame.passedOn().framesRecomputed, 0);

  ::ShowWindow(frame.get(), SW_SHOWNOACTIVATE);
  // Clearing after ShowWindow drops the recomputes caused by showing the window itself.
  frame.passedOn().Clear();
  SetFrameFlags(frame.get(), 15);
  SetFrameHover(frame.get(), 0);
  SetFrameColor(frame.get(), -1);
  SetFrameId(frame.get(), 4);
  EXPECT_EQ(frame.passedOn().framesRecomputed, 4);
}

TEST(FrameProperties, ActiveLookAndHammer) {
  FrameWindowOptions options;
  options.flags = 2;
  FrameWindow frame(options);
  // The test window is not the active one, so without FrameAlwaysActive it lacks the active look.
  ASSERT_NE(::GetActiveWindow(), frame.get());
  EXPECT_FALSE(HasActiveLook(frame.get()));
  SetFrameFlags(frame.get(), 2 | FrameAlwaysActive);
  EXPECT_TRUE(HasActiveLook(frame.get()));
  EXPECT_FALSE(HasHammerButton(frame.get()));
  // Each bit is set without FrameAlwaysActive, so the hammer does not need the active look: any
  // one of these three bits is enough.
  for (int bit : {0x010, 0x020, 0x200}) {
    SetFrameFlags(frame.get(), 2 | bit);
    EXPECT_TRUE(HasHammerButton(frame.get())) << bit;
  }
}

}  // namespace
}  // namespace kx::test
