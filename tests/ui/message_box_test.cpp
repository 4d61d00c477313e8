/*
 * Drives the message box through BoxRun and checks what it shows and returns against tables of
 * cases. Each case builds a box from a flags word, shows it modally, and once its loop runs either
 * snapshots it through `observe` or answers it from the `act` callback. Answers are synthetic
 * input: space-key clicks, Esc, WM_CLOSE, Alt+F4, letters and arrows, posted or sent to the
 * focused window. Screen grabs and GDI measurements check focus rings, caption fit and label
 * sizes. Some tests send WM_DPICHANGED themselves and expect the box to lay itself out again at
 * the new dpi.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/gdi_handles.h"
#include "framework/graphics.h"
#include "tests/skin/memory_canvas.h"
#include "tests/skin/screen_grab.h"
#include "tests/ui/box_run.h"
#include "framework/dpi_scale.h"
#include "tests/ui/expected_ppi.h"
#include "ui/message_box.h"

namespace kx {
namespace {

using box_test::BoxRun;
using box_test::FocusedCaption;
using box_test::Press;

// The space bar: a skinned button ignores BM_CLICK's bare button-down and -up.
void Click(TButton* b) {
  SendMessageA(b->Handle(), WM_KEYDOWN, VK_SPACE, 0x00390001);
  SendMessageA(b->Handle(), WM_CHAR, ' ', 0x00390001);
  SendMessageA(b->Handle(), WM_KEYUP, VK_SPACE, 0xC0390001);
}
void PressEsc(TfrmMsgBox& box) {
  // Falls back to the box itself when no window has the focus. Both the key-down and the character
  // are posted, so a handler on either message sees Esc.
  HWND focus = GetFocus() ? GetFocus() : box.Handle();
  PostMessageA(focus, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageA(focus, WM_CHAR, 27, 0);
}
// Posted, not sent, so it is handled by the box's own modal loop after `act` returns.
void CloseFrame(TfrmMsgBox& box) { PostMessageA(box.Handle(), WM_CLOSE, 0, 0); }

// Captions in the fixed order button 1, 2, 3, unlike ButtonsLeftToRight, which sorts by screen
// position; hidden buttons are left out.
std::vector<std::string> VisibleButtons(TfrmMsgBox& box) {
  std::vector<std::string> out;
  for (TButton* b : {box.btnButton1, box.btnButton2, box.btnButton3})
    if (b->Showing()) out.push_back(b->Caption());
  return out;
}

// One row of the answer table: the flags, the captions the box must show, the way it is answered,
// and the result Execute must return.
struct AnswerCase {
  const char* what;
  unsigned flags;
  std::vector<std::string> buttons;
  int button;  // 1-3 to click, 0 Esc, -1 close the frame
  int expected;
};

class MessageBoxAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(MessageBoxAnswerTest, ReturnsTheButtonsResultOrTheFallback) {
  const AnswerCase& c = GetParam();
  BoxRun run(c.flags);
  std::vector<std::string> seen;
  run.observe = [&](TfrmMsgBox& box) { seen = VisibleButtons(box); };
  const int result = run.Run([&](TfrmMsgBox& box) {
    // `button` is 1-based, so it is shifted down by one to index this array; 0 and -1 never reach
    // the array.
    TButton* const buttons[] = {box.btnButton1, box.btnButton2, box.btnButton3};
    if (c.button > 0) Click(buttons[c.button - 1]);
    else if (c.button == 0) PressEsc(box);
    else CloseFrame(box);
  });
  // `seen` was filled by `observe` before `act` ran, so it shows the box as it opened.
  EXPECT_EQ(result, c.expected) << c.what;
  EXPECT_EQ(seen, c.buttons) << c.what;
}

// The low bits of the flags choose the button set, as the case names show. Sets 6 and 15 are
// expected to fall back to a lone Ok, but closing set 6 must still return IDCANCEL.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxAnswerTest,
    ::testing::Values(
        AnswerCase{"stop, clicked", 16, {"&Ok"}, 1, IDOK},
        AnswerCase{"stop, Esc", 16, {"&Ok"}, 0, IDOK},
        AnswerCase{"stop, closed", 16, {"&Ok"}, -1, IDOK},
        AnswerCase{"ok/cancel, Esc", 1, {"&Ok", "&Annulla"}, 0, IDCANCEL},
        AnswerCase{"abort/retry/ignore, retry", 2, {"&Interrompi", "&Riprova", "&Ignora"}, 2, IDRETRY},
        AnswerCase{"yes/no/cancel, cancel", 3, {"&Si", "&No", "&Annulla"}, 3, IDCANCEL},
        AnswerCase{"yes/no, no", 4, {"&Si", "&No"}, 2, IDNO},
        AnswerCase{"yes/no/cancel, Esc", 3, {"&Si", "&No", "&Annulla"}, 0, IDCANCEL},
        AnswerCase{"retry/cancel, retry", 5, {"&Riprova", "&Annulla"}, 1, IDRETRY},
        AnswerCase{"set 6, closed", 6, {"&Ok"}, -1, IDCANCEL},
        AnswerCase{"set 15, clicked", 15, {"&Ok"}, 1, IDOK}));

TEST(MessageBoxTest, DefaultButtonBitsChooseTheFocus) {
  struct Row {
    unsigned flags;
    int focused;  // 1-3
  };
  // With no default bits the first button takes the focus; 0x100 gives the second and 0x200 the
  // third. The table expects 0x300 to give the second button again.
  for (const Row& r : {Row{3, 1}, Row{3 | 0x100, 2}, Row{3 | 0x200, 3}, Row{3 | 0x300, 2}}) {
    BoxRun run(r.flags);
    HWND focus = nullptr;
    std::vector<bool> defaults;
    run.observe = [&](TfrmMsgBox& box) {
      focus = GetFocus();
      for (TButton* b : {box.btnButton1, box.btnButton2, box.btnButton3}) defaults.push_back(b->Default());
    };
    run.Run([](TfrmMsgBox& box) { PressEsc(box); });
    TButton* const buttons[] = {run.box().btnButton1, run.box().btnButton2, run.box().btnButton3};
    EXPECT_EQ(focus, buttons[r.focused - 1]->Handle()) << r.flags;
    EXPECT_EQ(defaults[static_cast<size_t>(r.focused - 1)], true) << r.flags;
  }
}

struct RowCase {
  const char* what;
  unsigned flags;
  std::vector<std::string> leftToRight;
  std::string focused;  // the default button, which Enter presses
  int enter;
};

class MessageBoxButtonRowTest : public ::testing::TestWithParam<RowCase> {};

// All the reading and key pressing happens inside `act`, while the box is up; only the comparisons
// run after Execute has returned.
TEST_P(MessageBoxButtonRowTest, ButtonsStandLeftToRightAndTabFollowsThem) {
  const RowCase& c = GetParam();
  BoxRun run(c.flags);
  std::vector<std::string> seen, tabs;
  std::vector<LONG> lefts;
  std::string focused;
  const int result = run.Run([&](TfrmMsgBox& box) {
    for (TButton* b : box_test::ButtonsLeftToRight(box)) {
      seen.push_back(b->Caption());
      lefts.push_back(box_test::ScreenLeft(b));
    }
    focused = FocusedCaption();
    for (size_t i = 0; i < c.leftToRight.size(); ++i) {
      // Each Tab is posted to the focused control and then processed at once, so FocusedCaption
      // sees where that Tab moved the focus.
      Press(WM_KEYDOWN, VK_TAB);
      Application().ProcessMessages();
      tabs.push_back(FocusedCaption());
    }
    Press(WM_KEYDOWN, VK_RETURN);
  });
  EXPECT_EQ(seen, c.leftToRight) << c.what;
  // At 96 dpi, 83 is a 75-pixel button plus the 8-pixel gap.
  for (size_t i = 1; i < lefts.size(); ++i) EXPECT_EQ(lefts[i] - lefts[i - 1], 83) << c.what;
  EXPECT_EQ(focused, c.focused) << c.what;
  // Tab goes on to the right and wraps round to the leftmost button.
  std::vector<std::string> expectedTabs;
  // Worked example: buttons Si, No, Annulla with No focused start at index 1, so the expected tabs
  // are Annulla, Si, No, ending back on the first focused button after as many presses as there
  // are buttons.
  const auto start = std::find(c.leftToRight.begin(), c.leftToRight.end(), c.focused);
  for (size_t i = 1; i <= c.leftToRight.size(); ++i)
    expectedTabs.push_back(c.leftToRight[(static_cast<size_t>(start - c.leftToRight.begin()) + i) %
                                         c.leftToRight.size()]);
  EXPECT_EQ(tabs, expectedTabs) << c.what;
  EXPECT_EQ(result, c.enter) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxButtonRowTest,
    ::testing::Values(
        RowCase{"ok", 0, {"&Ok"}, "&Ok", IDOK},
        RowCase{"ok/cancel", 1, {"&Ok", "&Annulla"}, "&Ok", IDOK},
        RowCase{"abort/retry/ignore", 2, {"&Interrompi", "&Riprova", "&Ignora"}, "&Interrompi", IDABORT},
        RowCase{"abort/retry/ignore, third default", 2 | 0x200, {"&Interrompi", "&Riprova", "&Ignora"},
                "&Ignora", IDIGNORE},
        RowCase{"yes/no/cancel", 3, {"&Si", "&No", "&Annulla"}, "&Si", IDYES},
        RowCase{"yes/no/cancel, second default", 3 | 0x100, {"&Si", "&No", "&Annulla"}, "&No", IDNO},
        RowCase{"yes/no", 4, {"&Si", "&No"}, "&Si", IDYES},
        RowCase{"yes/no, second default", 4 | 0x100, {"&Si", "&No"}, "&No", IDNO},
        RowCase{"retry/cancel", 5, {"&Riprova", "&Annulla"}, "&Riprova", IDRETRY}));

// The buttons that wear the skin's focus ring, as the screen shows them: a
// button's left edge, one pixel in, is #A5C3EF where the ring is drawn (a
// face's white side line otherwise).
std::vector<int> ButtonsWithARing(TfrmMsgBox& box) {
  // The box is grabbed whole and button rectangles are moved into the canvas's coordinates by
  // subtracting the window's top-left corner.
  RECT window{};
  GetWindowRect(box.Handle(), &window);
  test::MemoryCanvas screen(window.right - window.left, window.bottom - window.top, RGB(1, 2, 3));
  test::GrabScreen(box.Handle(), screen);
  std::vector<int> rings;
  int number = 0;
  for (TButton* b : {box.btnButton1, box.btnButton2, box.btnButton3}) {
    ++number;
    if (!b->Showing()) continue;
    RECT r;
    GetWindowRect(b->Handle(), &r);
    // Samples one pixel inside the button's left edge at its vertical middle; `number` stays 1-3
    // because it is counted before hidden buttons are skipped.
    if (screen.Pixel(r.left + 1 - window.left, (r.top + r.bottom) / 2 - window.top) == RGB(0xA5, 0xC3, 0xEF))
      rings.push_back(number);
  }
  return rings;
}

struct FocusStep {
  WPARAM key;        // 0: as the box opens
  int focused;       // 1-3: the button with the focus, the only one with a ring
};

struct FocusCase {
  const char* what;
  unsigned flags;
  std::vector<FocusStep> steps;
  int enter;  // what Enter presses at the end
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const FocusCase& c) { return os << c.what; }

class MessageBoxFocusTest : public ::testing::TestWithParam<FocusCase> {};

// Tab and the arrow keys move the focus, the default look goes with it, and
// Enter presses the button that wears it: never two rings at once.
TEST_P(MessageBoxFocusTest, OneRingFollowsTheFocus) {
  const FocusCase& c = GetParam();
  BoxRun run(c.flags);
  const int result = run.Run([&](TfrmMsgBox& box) {
    TButton* const buttons[] = {box.btnButton1, box.btnButton2, box.btnButton3};
    for (const FocusStep& step : c.steps) {
      if (step.key) Press(WM_KEYDOWN, step.key);
      Application().ProcessMessages();
      // Each step checks both that the focus moved and that exactly one ring is drawn, on that
      // same button.
      EXPECT_EQ(GetFocus(), buttons[step.focused - 1]->Handle()) << c.what << ", key " << step.key;
      EXPECT_EQ(ButtonsWithARing(box), std::vector<int>{step.focused}) << c.what << ", key " << step.key;
    }
    Press(WM_KEYDOWN, VK_RETURN);
  });
  EXPECT_EQ(result, c.enter) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxFocusTest,
    ::testing::Values(
        FocusCase{"yes/no/cancel, Tab", 3, {{0, 1}, {VK_TAB, 2}, {VK_TAB, 3}, {VK_TAB, 1}}, IDYES},
        FocusCase{"yes/no/cancel, arrows", 3,
                  {{0, 1}, {VK_RIGHT, 2}, {VK_RIGHT, 3}, {VK_RIGHT, 1}, {VK_LEFT, 3}, {VK_UP, 2}},
                  IDNO},
        FocusCase{"abort/retry/ignore, third default", 2 | 0x200,
                  {{0, 3}, {VK_DOWN, 1}, {VK_DOWN, 2}, {VK_LEFT, 1}}, IDABORT},
        FocusCase{"yes/no, arrows", 4, {{0, 1}, {VK_RIGHT, 2}}, IDNO},
        FocusCase{"ok, arrows stay", 0, {{0, 1}, {VK_RIGHT, 1}, {VK_LEFT, 1}}, IDOK}));

struct KeyCase {
  const char* what;
  unsigned flags;
  std::vector<std::pair<UINT, WPARAM>> keys;
  int expected;
  bool byButton;  // ended by a button, not closed with the fallback result
};

class MessageBoxAccessKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MessageBoxAccessKeyTest, TheLetterOrAltLetterPressesItsButton) {
  const KeyCase& c = GetParam();
  BoxRun run(c.flags);
  const int result = run.Run([&](TfrmMsgBox& box) {
    // Stops pressing as soon as a key has ended the box, so later keys in the row are never posted
    // to a box that is closing.
    for (const auto& [message, key] : c.keys) {
      Press(message, key);
      Application().ProcessMessages();
      if (box.ModalResult() != mrNone) break;  // the box's loop ends here
    }
  });
  EXPECT_EQ(result, c.expected) << c.what;
  // The test expects ModalResult to be mrOk exactly when a button ended the box, whatever answer
  // Execute returned; closing with Esc leaves something else.
  EXPECT_EQ(run.box().ModalResult() == mrOk, c.byButton) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxAccessKeyTest,
    ::testing::Values(
        KeyCase{"ok, O", 0, {{WM_CHAR, 'o'}}, IDOK, true},
        KeyCase{"ok/cancel, A", 1, {{WM_CHAR, 'a'}}, IDCANCEL, true},
        KeyCase{"ok/cancel, Alt+A", 1, {{WM_SYSCHAR, 'a'}}, IDCANCEL, true},
        KeyCase{"abort/retry/ignore, R", 2, {{WM_CHAR, 'r'}}, IDRETRY, true},
        KeyCase{"abort/retry/ignore, Alt+R", 2, {{WM_SYSCHAR, 'R'}}, IDRETRY, true},
        // Interrompi and Ignora share I: it moves the focus to the next of
        // them and presses neither.
        KeyCase{"abort/retry/ignore, I then Enter", 2, {{WM_CHAR, 'i'}, {WM_KEYDOWN, VK_RETURN}}, IDIGNORE, true},
        KeyCase{"abort/retry/ignore, I twice then Enter", 2,
                {{WM_CHAR, 'i'}, {WM_SYSCHAR, 'i'}, {WM_KEYDOWN, VK_RETURN}}, IDABORT, true},
        KeyCase{"abort/retry/ignore from Riprova, I then Enter", 2 | 0x100,
                {{WM_CHAR, 'i'}, {WM_KEYDOWN, VK_RETURN}}, IDIGNORE, true},
        // Had I pressed a button, the box would have ended with its answer.
        KeyCase{"abort/retry/ignore, I presses nothing, then R", 2, {{WM_CHAR, 'i'}, {WM_CHAR, 'r'}}, IDRETRY,
                true},
        KeyCase{"yes/no/cancel, A", 3, {{WM_CHAR, 'A'}}, IDCANCEL, true},
        KeyCase{"yes/no/cancel, a key of no button, then Esc", 3, {{WM_CHAR, 'x'}, {WM_CHAR, 27}}, IDCANCEL,
                false},
        KeyCase{"yes/no, N", 4, {{WM_CHAR, 'n'}}, IDNO, true},
        KeyCase{"yes/no, Alt+S", 4, {{WM_SYSCHAR, 's'}}, IDYES, true},
        KeyCase{"yes/no, S with No the default", 4 | 0x100, {{WM_CHAR, 'S'}}, IDYES, true},
        KeyCase{"retry/cancel, Alt+R", 5, {{WM_SYSCHAR, 'r'}}, IDRETRY, true}));

enum class Way { Esc, CloseButton, AltF4 };

// Alt+F4 is the default branch, so every enumerator gets a name.
const char* NameOf(Way way) {
  switch (way) {
    case Way::Esc: return "Esc";
    case Way::CloseButton: return "close button";
    default: return "Alt+F4";
  }
}

// Lets a posted key or close request travel: Alt+F4 takes two rounds
// (the system command, then WM_CLOSE).
void Settle() {
  // Five rounds with a 10 ms pause each give a posted key time to become a system command and then
  // WM_CLOSE.
  for (int i = 0; i < 5; ++i) {
    Application().ProcessMessages();
    Sleep(10);
  }
}

void TryToClose(TfrmMsgBox& box, Way way) {
  switch (way) {
    case Way::Esc: PressEsc(box); break;
    case Way::CloseButton: CloseFrame(box); break;  // what a release over it posts
    case Way::AltF4:
      // Sent as a key-down with the Alt bit set in the lParam, to the focused window or to the box
      // when nothing has the focus.
      PostMessageA(GetFocus() ? GetFocus() : box.Handle(), WM_SYSKEYDOWN, VK_F4, 0x20000000);
      break;
  }
  Settle();
}

struct CloseCase {
  const char* what;
  unsigned flags;
  bool closes;   // closed without a button, with the fallback
  int answer;    // the fallback; or, when it does not close, button 1's result
};

std::ostream& operator<<(std::ostream& os, const CloseCase& c) { return os << c.what; }

class MessageBoxCloseTest : public ::testing::TestWithParam<CloseCase> {};

// As the system's own box: without a Cancel button the user must choose.
TEST_P(MessageBoxCloseTest, OnlyBoxesWithCancelCloseWithoutAnAnswer) {
  const CloseCase& c = GetParam();
  // Each way of closing gets a fresh box, so one way's outcome cannot leak into the next.
  for (Way way : {Way::Esc, Way::CloseButton, Way::AltF4}) {
    BoxRun run(c.flags);
    bool stayed = false;
    int frameFlags = -1;
    const int result = run.Run([&](TfrmMsgBox& box) {
      frameFlags = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(box.Handle(), "WFLAG")));
      TryToClose(box, way);
      // The box stayed only if no modal result was set and it is still visible. Clicking button 1
      // then ends it, which is why `answer` holds button 1's result for boxes that refuse to
      // close.
      stayed = box.ModalResult() == mrNone && IsWindowVisible(box.Handle());
      if (stayed) Click(box.btnButton1);
    });
    EXPECT_EQ(stayed, !c.closes) << c.what << ", " << NameOf(way);
    EXPECT_EQ(result, c.answer) << c.what << ", " << NameOf(way);
    // 2: a working close button; 0: drawn disabled, and it does nothing.
    EXPECT_EQ(frameFlags, c.closes ? 2 : 0) << c.what;
  }
}

// The table expects only abort/retry/ignore and yes/no to refuse to close, the icon bits making no
// difference.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxCloseTest,
    ::testing::Values(CloseCase{"ok", 0, true, IDOK}, CloseCase{"stop, ok", 16, true, IDOK},
                      CloseCase{"ok/cancel", 1, true, IDCANCEL},
                      CloseCase{"abort/retry/ignore", 2, false, IDABORT},
                      CloseCase{"yes/no/cancel", 3, true, IDCANCEL}, CloseCase{"yes/no", 4, false, IDYES},
                      CloseCase{"yes/no, question", 4 | 0x20, false, IDYES},
                      CloseCase{"retry/cancel", 5, true, IDCANCEL}, CloseCase{"set 6", 6, true, IDCANCEL}));

TEST(MessageBoxTest, NoCancelSetsLoseTheCloseCommand) {
  for (unsigned set : {0u, 1u, 2u, 3u, 4u, 5u}) {
    BoxRun run(set);
    bool hasClose = true, hasMove = false;
    int items = -1;
    run.observe = [&](TfrmMsgBox& box) {
      HMENU menu = GetSystemMenu(box.Handle(), FALSE);
      hasClose = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) != static_cast<UINT>(-1);
      hasMove = GetMenuState(menu, SC_MOVE, MF_BYCOMMAND) != static_cast<UINT>(-1);
      items = GetMenuItemCount(menu);
    };
    run.Run([](TfrmMsgBox& box) { PressEsc(box); });
    // Sets 2 and 4 are abort/retry/ignore and yes/no, the two sets the tables give no Annulla
    // button.
    const bool noCancel = set == 2 || set == 4;
    EXPECT_EQ(hasClose, !noCancel) << set;
    EXPECT_TRUE(hasMove) << set;
    // One item left means only Move; two means Move and Close. A missing command reads back from
    // GetMenuState as all ones.
    EXPECT_EQ(items, noCancel ? 1 : 2) << set;
  }
}

struct FitCase {
  const char* what;
  unsigned flags;
};

std::ostream& operator<<(std::ostream& os, const FitCase& c) { return os << c.what; }

class MessageBoxButtonFit : public ::testing::TestWithParam<FitCase> {};

// Also run at 120 and 144 dpi (tests/ui/at_dpi.sh), where the skin's 8-point
// button font is 13 and 16 pixels high.
TEST_P(MessageBoxButtonFit, EveryCaptionFitsItsButtonAndTheRowStaysCentred) {
  if (const int ppi = test::ExpectedPixelsPerInch()) {
    ASSERT_EQ(ScreenPixelsPerInch(), ppi);
  }
  const FitCase& c = GetParam();
  // A short text keeps the width driven by the buttons rather than by the message.
  BoxRun run(c.flags, "Breve");
  run.Run([&](TfrmMsgBox& box) {
    box_test::ExpectCaptionsFit(box, c.what);
    Click(box.btnButton1);
  });
}

INSTANTIATE_TEST_SUITE_P(Sets, MessageBoxButtonFit,
                         ::testing::Values(FitCase{"ok", 16}, FitCase{"ok/cancel", 1},
                                           FitCase{"abort/retry/ignore", 2}, FitCase{"yes/no/cancel", 3},
                                           FitCase{"yes/no", 4}, FitCase{"retry/cancel", 5}));

// Moved to a monitor of another dpi (the message sent as the system would),
// the box lays its design out again there and the captions still fit.
TEST_P(MessageBoxButtonFit, FitsAgainOnAMonitorOfAnotherDpi) {
  const FitCase& c = GetParam();
  BoxRun run(c.flags | MB_ICONQUESTION, "Breve");
  run.Run([&](TfrmMsgBox& box) {
    // The target is 192 unless the box is already there, then 120, so the dpi always changes. The
    // suggested rectangle keeps the top-left corner and scales the size by to/from.
    const int from = box.Dpi(), to = from == 192 ? 120 : 192;
    RECT w;
    GetWindowRect(box.Handle(), &w);
    const RECT suggested = {w.left, w.top, w.left + MulDiv(w.right - w.left, to, from),
                            w.top + MulDiv(w.bottom - w.top, to, from)};
    SendMessageA(box.Handle(), WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(box.Dpi(), to);
    box_test::ExpectCaptionsFit(box, c.what);
    // 33 is the button panel's 96-dpi height, scaled to the new dpi.
    EXPECT_EQ(box.pnlButtons->Height(), ScaleToDpi(33, to));
    Click(box.btnButton1);
  });
}

// What the box shows at one dpi: its icon, made at the system's icon size
// for that dpi; the icon column (32 + 2 x 4 + 12 at 96 dpi, each length
// scaled); the skinned buttons' 8-point font; and Wine's caption bar, icon
// and caption-button sizes, from which the box's least width is made.
struct BoxAtDpi {
  int dpi;
  int icon;
  int iconColumn;
  int fontHeight;
  int captionBar;
  int captionButton;
};
// One row per dpi the tests run at; the icon column is always the icon plus 2 x 4 + 12 scaled,
// e.g. 40 + 25 = 65 at 120 dpi.
constexpr BoxAtDpi kBoxAtDpi[] = {
    {96, 32, 52, -11, 19, 18},
    {120, 40, 65, -14, 24, 23},
    {144, 48, 78, -17, 28, 27},
    {192, 64, 104, -22, 37, 36},
};

// A missing dpi is recorded as a failure but still returns the 96-dpi row, so callers can keep
// going without a null reference.
const BoxAtDpi& BoxAt(int dpi) {
  for (const BoxAtDpi& b : kBoxAtDpi)
    if (b.dpi == dpi) return b;
  ADD_FAILURE() << "no row for " << dpi << " dpi";
  return kBoxAtDpi[0];
}

// Reads back the font the button's window actually uses, through WM_GETFONT, as a LOGFONT.
LOGFONTA ButtonFont(TButton* button) {
  LOGFONTA description{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(button->Handle(), WM_GETFONT, 0, 0)), sizeof description,
             &description);
  return description;
}

// The caption's width in MS Sans Serif at half the caption bar's height in
// points, at `dpi`.
int CaptionWidthAt(const std::string& caption, const BoxAtDpi& b) {
  LOGFONTA description{};
  // Half the caption bar is taken as a size in points and turned into a pixel height at the row's
  // dpi. At 96 dpi, 19 / 2 = 9 points, and -MulDiv(9, 96, 72) = -12.
  description.lfHeight = -MulDiv(b.captionBar / 2, b.dpi, 72);
  lstrcpyA(description.lfFaceName, "MS Sans Serif");
  const OwnedFont font(CreateFontIndirectA(&description));
  const WindowDC dc = WindowDC::Client(nullptr);
  const ScopedSelect select(dc.get(), font.get());
  SIZE size{};
  GetTextExtentPoint32A(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &size);
  return size.cx;
}

void ExpectBoxAt(TfrmMsgBox& box, const BoxAtDpi& b) {
  EXPECT_EQ(box.imgBitmap->Width(), b.icon) << b.dpi;
  EXPECT_EQ(box.imgBitmap->Height(), b.icon) << b.dpi;
  EXPECT_EQ(box.pnlBitmap->Width(), b.iconColumn) << b.dpi;
  EXPECT_EQ(ButtonFont(box.btnButton1).lfHeight, b.fontHeight) << b.dpi;
  // The least width is the title's width plus one icon's width plus one caption button's width,
  // all at the row's dpi.
  EXPECT_EQ(box.Constraints().MinWidth, CaptionWidthAt("Attenzione", b) + b.icon + b.captionButton) << b.dpi;
}

// Also run at 120, 144 and 192 dpi (tests/ui/at_dpi.sh).
TEST(MessageBoxTest, IconButtonFontAndCaptionAreTheWindowsDpis) {
  // With no dpi asked for in the environment, the run is expected to be at 96.
  const int ppi = test::ExpectedPixelsPerInch() ? test::ExpectedPixelsPerInch() : 96;
  ASSERT_EQ(ScreenPixelsPerInch(), ppi);
  BoxRun run(MB_ICONSTOP);
  run.Run([&](TfrmMsgBox& box) {
    ASSERT_EQ(box.Dpi(), ppi);
    ExpectBoxAt(box, BoxAt(ppi));
    Click(box.btnButton1);
  });
}

// Moved to a monitor of another dpi, as the system tells it: the icon, the
// buttons' font and the least width are made again for that dpi.
TEST(MessageBoxTest, OnAMonitorOfAnotherDpiTheIconButtonFontAndCaptionFollow) {
  BoxRun run(MB_ICONSTOP);
  run.Run([&](TfrmMsgBox& box) {
    const int from = box.Dpi();
    // The loop goes to 192, then 120, then back to where it started. Each suggested rectangle is
    // scaled from the box's current dpi, not from `from`, because the box has already moved once.
    for (const int to : {192, 120, from}) {
      RECT w;
      GetWindowRect(box.Handle(), &w);
      const RECT suggested = {w.left, w.top, w.left + MulDiv(w.right - w.left, to, box.Dpi()),
                              w.top + MulDiv(w.bottom - w.top, to, box.Dpi())};
      SendMessageA(box.Handle(), WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
      ASSERT_EQ(box.Dpi(), to);
      ExpectBoxAt(box, BoxAt(to));
    }
    Click(box.btnButton1);
  });
}

TEST(MessageBoxTest, IconsAndSoundsFollowTheIconBits) {
  struct Row {
    unsigned flags;
    bool icon;
    const char* sound;
  };
  const Row rows[] = {{0x10, true, "SystemHand"},        {0x20, true, "SystemQuestion"},
                      {0x30, true, "SystemExclamation"}, {0x40, true, "SystemAsterisk"},
                      {0x00, false, "SystemNotification"}, {0x70, false, "SystemNotification"}};
  for (const Row& r : rows) {
    // The sound is chosen from the icon bits alone; 0x00 and 0x70 both get the plain notification
    // sound and show no icon.
    EXPECT_STREQ(EventSoundName(r.flags & 0xF0), r.sound);
    BoxRun run(r.flags);
    bool shown = false;
    int panelWidth = 0;
    run.observe = [&](TfrmMsgBox& box) {
      shown = box.pnlBitmap->Showing();
      panelWidth = box.pnlBitmap->Width();
    };
    run.Run([](TfrmMsgBox& box) { PressEsc(box); });
    EXPECT_EQ(shown, r.icon) << r.flags;
    if (r.icon) {
      // The same 52-pixel icon column as kBoxAtDpi's 96-dpi row; it is checked only when an icon
      // shows.
      EXPECT_EQ(panelWidth, 32 + 2 * 4 + 12) << r.flags;
    }
  }
}

// The message in the label's own font and width: no line is cut and no line
// is lost. Also run at 120, 144 and 192 dpi (tests/ui/at_dpi.sh).
TEST(MessageBoxTest, EveryMessageFitsItsLabel) {
  const std::string texts[] = {"Impossibile avviare il programma di installazione.", "Breve",
                               "uno\r\ndue righe piu lunghe\r\ntre"};
  for (const std::string& text : texts) {
    // 0x23 combines the yes/no/cancel set with the question icon, so the label shares the width
    // with an icon column.
    BoxRun run(0x23, text);
    int labelW = 0, labelH = 0, textW = 0, textH = 0;
    run.observe = [&](TfrmMsgBox& box) {
      TLabel* label = box.lblMessage;
      labelW = label->Width();
      labelH = label->Height();
      const WindowDC dc = WindowDC::Client(nullptr);
      const ScopedSelect font(dc.get(), label->Font().Handle());
      RECT one = {0, 0, 0, 0};
      DrawTextA(dc.get(), text.c_str(), -1, &one, DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
      RECT wrapped = {0, 0, labelW, 0};
      DrawTextA(dc.get(), text.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
      textW = one.right;
      textH = wrapped.bottom;
    };
    run.Run([](TfrmMsgBox& box) { PressEsc(box); });
    EXPECT_LE(textW, labelW) << text;
    EXPECT_LE(textH, labelH) << text;
  }
}

TEST(MessageBoxTest, SizesItselfToItsText) {
  BoxRun shortText(16, "Breve");
  int clientW = 0, clientH = 0, textW = 0, rowLeft = 0, rowW = 0;
  shortText.observe = [&](TfrmMsgBox& box) {
    clientW = box.ClientWidth();
    clientH = box.ClientHeight();
    rowLeft = box.pnlButtonsInt->Left();
    rowW = box.pnlButtonsInt->Width();
  };
  shortText.Run([](TfrmMsgBox& box) { PressEsc(box); });
  // Icon panel 52, the message area adds 16, one button asks for 91.
  EXPECT_GE(clientW, 91);
  // 33 is the button panel's height; the 48 above it is the message area.
  EXPECT_EQ(clientH, 48 + 33);
  EXPECT_EQ(rowW, 83);
  // The row is centred with the halving rounded down: in a 120-pixel client the row starts at (120
  // - 83) / 2 = 18.
  EXPECT_EQ(rowLeft, (clientW - 83) / 2);

  const int halfScreen = GetSystemMetrics(SM_CXSCREEN) / 2;
  std::string words;
  // 120 words make one line long enough to have to wrap at half the screen's width.
  for (int i = 0; i < 120; ++i) words += "parola ";
  BoxRun longLine(0, words);
  longLine.observe = [&](TfrmMsgBox& box) {
    clientW = box.ClientWidth();
    clientH = box.ClientHeight();
    textW = box.lblMessage->Width();
  };
  longLine.Run([](TfrmMsgBox& box) { PressEsc(box); });
  // On a 1024-pixel screen the label is 512 wide and the client area 528.
  EXPECT_EQ(clientW, halfScreen + 16);  // wrapped at half the screen
  EXPECT_GT(clientH, 33 + 16 + 20);     // and taller for it
  EXPECT_EQ(textW, halfScreen);

  BoxRun lines(0, "uno\r\ndue righe piu lunghe\r\ntre");
  int oneLineH = 0;
  BoxRun single(0, "uno");
  single.observe = [&](TfrmMsgBox& box) { oneLineH = box.ClientHeight(); };
  single.Run([](TfrmMsgBox& box) { PressEsc(box); });
  lines.observe = [&](TfrmMsgBox& box) { clientH = box.ClientHeight(); };
  lines.Run([](TfrmMsgBox& box) { PressEsc(box); });
  // After taking away the button panel and the 16-pixel margin, three lines must take exactly
  // three times the height of one.
  EXPECT_EQ(clientH - 33 - 16, 3 * (oneLineH - 33 - 16));
}

TEST(MessageBoxTest, ButtonCaptionsComeFromTheStringTable) {
  const std::pair<unsigned, const char*> ids[] = {
      {idsOk, "&Ok"}, {idsAnnulla, "&Annulla"}, {idsInterrompi, "&Interrompi"}, {idsRiprova, "&Riprova"},
      {idsIgnora, "&Ignora"}, {idsSi, "&Si"}, {idsNo, "&No"}};
  // Each caption, access-key ampersand included, must come from its string-table entry.
  for (const auto& [id, text] : ids) EXPECT_EQ(TranslationService().LoadResString(id), text);
}

}  // namespace
}  // namespace kx
