/*
 * Checks SubclassWindow, UnsubclassWindow and CallOldWndProc on a fresh recording window for each
 * test. FirstProc and SecondProc count their calls and forward through CallOldWndProc.
 */
#include "skin/subclass.h"

#include <gtest/gtest.h>

#include "skin/skin_properties.h"
#include "tests/skin/skin_windows.h"

namespace kx {
namespace {

using test::Recording;

// Globals because a window procedure takes no context argument; SetUp resets both before each
// test.
int gFirstCalls = 0;
int gSecondCalls = 0;

LRESULT CALLBACK FirstProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  ++gFirstCalls;
  return CallOldWndProc(w, msg, wp, lp);
}

LRESULT CALLBACK SecondProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  ++gSecondCalls;
  return CallOldWndProc(w, msg, wp, lp);
}

WNDPROC CurrentProc(HWND w) { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(w, GWLP_WNDPROC)); }

class SubclassTest : public testing::Test {
 protected:
  void SetUp() override {
    gFirstCalls = gSecondCalls = 0;
    // The move assignment destroys any earlier window, and the new one logs into this fixture's
    // recording.
    window = test::TestWindow(test::CreateRecordingWindow(recording));
    ASSERT_NE(window.get(), nullptr);
  }
  Recording recording;
  test::TestWindow window;
};

// A second SubclassWindow leaves the first in place: the stored procedure stays the class one, and
// a message passes FirstProc once and SecondProc never.
TEST_F(SubclassTest, SecondSubclassKeepsTheFirstProcedure) {
  const HWND w = window.get();
  SubclassWindow(w, FirstProc);
  SubclassWindow(w, SecondProc);
  EXPECT_EQ(GetOldWndProc(w), test::RecordingWndProc);
  EXPECT_EQ(CurrentProc(w), FirstProc);

  EXPECT_EQ(::SendMessageA(w, test::kAnsweredMessage, 0, 0), test::kRecordedAnswer);
  EXPECT_EQ(gFirstCalls, 1);
  EXPECT_EQ(gSecondCalls, 0);
}

TEST_F(SubclassTest, UnsubclassRemovesThePropertyAndRestoresWhateverIsInPlace) {
  const HWND w = window.get();
  SubclassWindow(w, FirstProc);
  // Someone else subclassed on top of us: the stored procedure still wins.
  ::SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SecondProc));
  // The stored procedure is put back even though SecondProc sits on top, and the property is
  // removed with it.
  UnsubclassWindow(w);
  EXPECT_EQ(CurrentProc(w), test::RecordingWndProc);
  EXPECT_EQ(::GetPropA(w, kPropOldWndProc), nullptr);
  EXPECT_EQ(GetOldWndProc(w), nullptr);

  // Without the property nothing changes.
  ::SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SecondProc));
  UnsubclassWindow(w);
  EXPECT_EQ(CurrentProc(w), SecondProc);
  ::SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(test::RecordingWndProc));
}

TEST_F(SubclassTest, CallOldWndProcFallsBackToTheDefaultProcedure) {
  const HWND w = window.get();
  // Not subclassed: DefWindowProcW answers, the class procedure never sees it.
  EXPECT_EQ(CallOldWndProc(w, test::kAnsweredMessage, 0, 0), 0);
  EXPECT_EQ(recording.Count(test::kAnsweredMessage), 0);
  SubclassWindow(w, FirstProc);
  // Once subclassed, CallOldWndProc calls RecordingWndProc directly, so FirstProc is not run.
  EXPECT_EQ(CallOldWndProc(w, test::kAnsweredMessage, 0, 0), test::kRecordedAnswer);
  EXPECT_EQ(recording.Count(test::kAnsweredMessage), 1);
  EXPECT_EQ(gFirstCalls, 0);
}

}  // namespace
}  // namespace kx
