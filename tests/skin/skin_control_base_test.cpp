// The skin control base: message table, paint plumbing, state flags.
#include <gtest/gtest.h>

#include <string>

#include "skin/draw/paint_canvas.h"
#include "skin/controls/skin_control.h"
#include "skin/skin_properties.h"
#include "tests/skin/memory_canvas.h"
#include "tests/skin/skin_windows.h"
#include "tests/support/case_name.h"

namespace kx {
namespace {

using test::ProbeCell;
using test::ProbeOf;
using test::Recording;
using test::TProbeSkin;

// Each test gets a recording window with a probe skin attached through AttachSkinControl, and
// `probe` points at that attached object. The window owns the object, so the pointer is valid only
// while the window lives.
class SkinControlBaseTest : public testing::Test {
 protected:
  void SetUp() override {
    window = test::TestWindow(test::CreateRecordingWindow(recording));
    ASSERT_TRUE(AttachSkinControl(window.get(), ProbeCell(window.get(), log)));
    probe = ProbeOf(window.get());
    // The log is cleared after attaching, so anything the attach itself recorded does not count
    // towards the tests' expected numbers.
    log = TProbeSkin::Log{};
  }
  // Declared before the window: the object outlives neither.
  Recording recording;
  TProbeSkin::Log log;
  test::TestWindow window;
  // Set in SetUp from the attached window and never owned here.
  TProbeSkin* probe = nullptr;
};

// One row of the base message table: the state before the call, the message and its wParam, and
// then what HandleMessage should return and leave behind.
struct BaseCase {
  const char* name;
  UINT msg;
  WPARAM wParam;
  TSkinState before;
  bool handled;
  LRESULT result;  // the result variable starts at 99
  TSkinState after;
  // How many repaints and Initialize calls the probe's log counted during this one call.
  int invalidated;
  int initialized;
};

class BaseMessageTest : public SkinControlBaseTest,
                        public testing::WithParamInterface<BaseCase> {};

// The base-class HandleMessage is called by its qualified name, so the table checks TSkinControl's
// own handling even if the probe overrides it.
TEST_P(BaseMessageTest, FollowsTheTable) {
  const BaseCase& c = GetParam();
  probe->SetState(c.before);
  // Cleared again so that only the HandleMessage call is counted, whatever SetState recorded.
  log = TProbeSkin::Log{};
  // A sentinel: a row that expects 99 shows the handler never wrote the result. OthersAreLeftAlone
  // checks this for an unknown message.
  LRESULT result = 99;
  EXPECT_EQ(probe->TSkinControl::HandleMessage(c.msg, c.wParam, 0, result), c.handled);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(probe->State(), c.after);
  EXPECT_EQ(log.invalidated, c.invalidated);
  EXPECT_EQ(log.initialized, c.initialized);
}

// Short names for the two state flags, used in the rows below.
constexpr TSkinState F = kSkinFocused, D = kSkinDisabled;

// Each state change repaints only when the state actually changes: a second WM_SETFOCUS with F
// already set gives 0 repaints. WM_KILLFOCUS from F|D clears only F. WM_ENABLE with wParam 1 on
// D|F leaves F. wParam 0x100 counts as disabling, because only the low byte is read.
INSTANTIATE_TEST_SUITE_P(
    Messages, BaseMessageTest,
    testing::Values(
        BaseCase{"EraseIsSwallowed", WM_ERASEBKGND, 0, 0, true, 1, 0, 0, 0},
        BaseCase{"FocusSets", WM_SETFOCUS, 0, 0, false, 0, F, 1, 0},
        BaseCase{"FocusAgainDoesNotRepaint", WM_SETFOCUS, 0, F, false, 0, F, 0, 0},
        BaseCase{"KillFocusClears", WM_KILLFOCUS, 0, F | D, false, 0, D, 1, 0},
        BaseCase{"DisableSets", WM_ENABLE, 0, 0, false, 0, D, 1, 0},
        BaseCase{"EnableClears", WM_ENABLE, 1, D | F, false, 0, F, 1, 0},
        BaseCase{"OnlyTheLowByteEnables", WM_ENABLE, 0x100, 0, false, 0, D, 1, 0},
        BaseCase{"ReinitialiseRunsInitialize", kSkinReinitializeMessage, 0, 0, false, 0, 0, 1, 1},
        BaseCase{"OthersAreLeftAlone", WM_USER + 7, 0, F, false, 99, F, 0, 0}),
    test::CaseName());

// WM_SETFOCUS, WM_KILLFOCUS and the reinitialise message all reach the native procedure once after
// the skin has seen them. WM_ERASEBKGND is answered 1 by the skin and never reaches it.
TEST_F(SkinControlBaseTest, NotHandledMessagesStillReachTheNativeProcedure) {
  for (UINT msg : {static_cast<UINT>(WM_SETFOCUS), static_cast<UINT>(WM_KILLFOCUS),
                   kSkinReinitializeMessage}) {
    ::SendMessageA(window.get(), msg, 0, 0);
    EXPECT_EQ(recording.Count(msg), 1) << msg;
  }
  EXPECT_EQ(::SendMessageA(window.get(), WM_ERASEBKGND, 0, 0), 1);
  EXPECT_EQ(recording.Count(WM_ERASEBKGND), 0);
}

// The first paint is taken by the skin and the native procedure never sees it. Once the probe's
// paint answers false, the same WM_PAINT also goes on to the native procedure.
TEST_F(SkinControlBaseTest, WmPaintIsTheSkinsUnlessItsPaintDeclines) {
  ::SendMessageA(window.get(), WM_PAINT, 0, 0);
  EXPECT_EQ(log.paints, 1);
  EXPECT_EQ(recording.Count(WM_PAINT), 0);

  probe->paintAnswer = false;
  ::SendMessageA(window.get(), WM_PAINT, 0, 0);
  EXPECT_EQ(log.paints, 2);
  EXPECT_EQ(recording.Count(WM_PAINT), 1);
}

// A paint binds the shared canvas to the given DC only while the paint runs, so its handle is null
// again afterwards. The paint count ends at 2 because only the first call and the declined call
// reached the probe. The unskinned window and the call with no shared canvas return false without
// painting.
TEST_F(SkinControlBaseTest, PaintSkinControlBindsTheSharedCanvasForOnePaint) {
  test::MemoryCanvas canvas(10, 10, 0);
  EXPECT_TRUE(PaintSkinControl(window.get(), canvas.dc(), RECT{0, 0, 10, 10}));
  EXPECT_EQ(log.paintedOn, canvas.dc());
  ASSERT_NE(SharedPaintCanvas(), nullptr);
  EXPECT_EQ(SharedPaintCanvas()->Handle(), nullptr);

  probe->paintAnswer = false;
  EXPECT_FALSE(PaintSkinControl(window.get(), canvas.dc(), RECT{0, 0, 10, 10}));

  Recording plainRecording;
  test::TestWindow plain(test::CreateRecordingWindow(plainRecording));
  EXPECT_FALSE(PaintSkinControl(plain.get(), canvas.dc(), RECT{0, 0, 10, 10}));

  DestroySharedPaintCanvas();
  probe->paintAnswer = true;
  EXPECT_FALSE(PaintSkinControl(window.get(), canvas.dc(), RECT{0, 0, 10, 10}));
  // Recreated so that later tests find the shared canvas again.
  CreateSharedPaintCanvas();
  EXPECT_EQ(log.paints, 2);
}

// A control inside a disabled container paints disabled, but keeps its own
// state; the walk stops at the top of the skinned tree.
TEST(SkinPaintWindowTest, LendsTheDisabledFlagOfADisabledAncestor) {
  Recording topRecording, middleRecording, controlRecording;
  TProbeSkin::Log log;
  test::TestWindow top(test::CreateRecordingWindow(topRecording));
  const HWND middle = test::CreateRecordingWindow(middleRecording, top.get());
  const HWND control = test::CreateRecordingWindow(controlRecording, middle);
  ASSERT_TRUE(AttachSkinControl(control, ProbeCell(control, log)));
  // Each call sends a real WM_PAINT and returns the state the probe was asked to paint with.
  const auto paintedState = [&] {
    ::SendMessageA(control, WM_PAINT, 0, 0);
    return log.paintedState;
  };

  EXPECT_EQ(paintedState(), 0);
  ::EnableWindow(top.get(), FALSE);
  EXPECT_EQ(paintedState(), kSkinDisabled);
  // The lent flag affects only the paint. The object's own state stays 0.
  EXPECT_EQ(ProbeOf(control)->State(), 0);

  ::SetPropA(middle, kPropSkinWnd, reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(paintedState(), 0);
  ::EnableWindow(middle, FALSE);  // the marked window itself is not tested
  EXPECT_EQ(paintedState(), 0);
  ::RemovePropA(middle, kPropSkinWnd);
  EXPECT_EQ(paintedState(), kSkinDisabled);
}

// 300 characters are set, but only TextBufferSize - 1 of them are read. A windowless object
// returns an empty string, replacing what the string held before.
TEST(SkinControlTextTest, ReadsAtMostTheBufferLessOne) {
  Recording recording;
  test::TestWindow window(test::CreateRecordingWindow(recording));
  const std::string longText(300, 'x');
  ::SetWindowTextA(window.get(), longText.c_str());
  TProbeSkin::Log log;
  TProbeSkin probe(window.get(), log);
  WideString text = L"old";
  probe.GetText(text);
  EXPECT_TRUE(text == WideString(TSkinControl::TextBufferSize - 1, L'x'));

  TProbeSkin windowless(nullptr, log);
  windowless.GetText(text);
  EXPECT_TRUE(text.empty());
}

// A cut that falls inside a surrogate pair leaves the lone half out: it
// would be drawn as a box.
TEST(SkinControlTextTest, ACutNeverSplitsACharacter) {
  Recording recording;
  test::TestWindow window(test::CreateRecordingWindow(recording));
  // TextBufferSize - 2 units, so the next unit is the last one that still fits in the
  // TextBufferSize - 1 limit.
  const std::wstring x254(TSkinControl::TextBufferSize - 2, L'x');
  TProbeSkin::Log log;
  TProbeSkin probe(window.get(), log);
  WideString text;
  ::SetWindowTextW(window.get(), (x254 + L"\xD83D\xDE00 and more").c_str());  // U+1F600 across the cut
  probe.GetText(text);
  EXPECT_TRUE(text == WideString(x254.begin(), x254.end())) << text.size() << " units";
  ::SetWindowTextW(window.get(), (x254 + L"\xD83D\xDE00").substr(1).c_str());  // the pair fits
  probe.GetText(text);
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.back(), L'\xDE00');
}

// The constructor reads WS_DISABLED from the window into the state. The other fields start at
// zero, not disposed and null.
TEST(SkinControlStateTest, StartsDisabledOnADisabledWindow) {
  Recording recording;
  test::TestWindow window(test::CreateRecordingWindow(recording, nullptr, WS_DISABLED));
  TProbeSkin::Log log;
  TProbeSkin probe(window.get(), log);
  EXPECT_EQ(probe.State(), kSkinDisabled);
  EXPECT_EQ(probe.NestingCount(), 0);
  EXPECT_FALSE(probe.Disposed());
  EXPECT_EQ(probe.Hook(), nullptr);
}

}  // namespace
}  // namespace kx
