// How a skin object is attached to its window, sees its messages and is
// deleted with it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/application.h"
#include "skin/controls/skin_control.h"
#include "skin/skin_properties.h"
#include "skin/skin_trace.h"
#include "skin/subclass.h"
#include "tests/skin/skin_windows.h"

namespace kx {
namespace {

using test::ProbeCell;
using test::ProbeOf;
using test::Recording;
using test::TProbeSkin;

// Messages that only the probe's handler below acts on. All other messages go back to the default
// routing.
constexpr UINT kConsumedWithResult = WM_USER + 1;
constexpr UINT kConsumedWithoutResult = WM_USER + 2;
constexpr UINT kDestroyInside = WM_USER + 3;
constexpr UINT kThrowInside = WM_USER + 4;

// Forwards everything through the kept procedure, so it can stand as a subclass installed ahead of
// the skin.
LRESULT CALLBACK ForeignProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  return CallOldWndProc(w, msg, wp, lp);
}

WNDPROC CurrentProc(HWND w) { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(w, GWLP_WNDPROC)); }

class SkinLifeCycleTest : public testing::Test {
 protected:
  void SetUp() override {
    window = test::TestWindow(test::CreateRecordingWindow(recording));
    ASSERT_NE(window.get(), nullptr);
  }
  // The trace sink and the exception hook capture the test's locals, so both are cleared before
  // those locals go away.
  void TearDown() override {
    SetTraceSink(nullptr);
    Application().OnException = nullptr;
  }
  // Attaches a probe whose handler consumes the test messages.
  TProbeSkin& AttachProbe() {
    EXPECT_TRUE(AttachSkinControl(window.get(), ProbeCell(window.get(), log)));
    TProbeSkin& probe = *ProbeOf(window.get());
    // kDestroyInside destroys the window from inside its own handler and records what the object
    // looks like at that moment. kThrowInside lets an exception leave the handler.
    probe.onMessage = [this](TProbeSkin& self, UINT msg, WPARAM, LPARAM, LRESULT& result) {
      switch (msg) {
        case kConsumedWithResult:
          result = 42;
          return true;
        case kConsumedWithoutResult:
          return true;
        case kDestroyInside:
          ::DestroyWindow(self.Handle());
          deletedDuringInner = log.destroyed;
          disposedDuringInner = self.Disposed();
          nestingDuringInner = self.NestingCount();
          return true;
        case kThrowInside:
          throw std::runtime_error("the handler failed");
        default:
          return false;
      }
    };
    return probe;
  }

  // Declared before the window: the object outlives neither.
  Recording recording;
  TProbeSkin::Log log;
  test::TestWindow window;
  // -1 stays there if the handler never ran.
  int deletedDuringInner = -1;
  bool disposedDuringInner = false;
  int nestingDuringInner = -1;
};

// Attaching stores the object and the old procedure as window properties and installs
// ControlWndProc. The recording window captured its properties and procedure at WM_NCDESTROY: by
// then both properties were gone and its own procedure was back.
TEST_F(SkinLifeCycleTest, SkinningSetsBothPropertiesAndDestructionRemovesThem) {
  const HWND w = window.get();
  AttachProbe();
  EXPECT_NE(::GetPropA(w, kPropControl), nullptr);
  EXPECT_EQ(::GetPropA(w, kPropOldWndProc), reinterpret_cast<HANDLE>(test::RecordingWndProc));
  EXPECT_EQ(CurrentProc(w), ControlWndProc);
  EXPECT_EQ(ProbeOf(w)->Handle(), w);

  ::DestroyWindow(window.release());
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_EQ(recording.Count(WM_DESTROY), 1);  // the old procedure still processed it
  ASSERT_TRUE(recording.ncDestroyed);
  EXPECT_EQ(recording.controlAtEnd, nullptr);
  EXPECT_EQ(recording.oldProcAtEnd, nullptr);
  EXPECT_EQ(recording.procAtEnd, reinterpret_cast<LONG_PTR>(test::RecordingWndProc));
}

struct RoutingCase {
  UINT msg;
  LRESULT answer;
  bool reachesOldProcedure;
};

class MessageRoutingTest : public SkinLifeCycleTest,
                           public testing::WithParamInterface<RoutingCase> {};

// A consumed message returns the handler's result and never reaches the recorded procedure. The
// unconsumed one passes through and returns that procedure's answer. In both cases the nesting
// count is back to 0 afterwards.
TEST_P(MessageRoutingTest, ConsumedMessagesNeverReachTheOldProcedure) {
  const RoutingCase& c = GetParam();
  AttachProbe();
  EXPECT_EQ(::SendMessageA(window.get(), c.msg, 0, 0), c.answer);
  EXPECT_EQ(recording.Count(c.msg), c.reachesOldProcedure ? 1 : 0);
  EXPECT_EQ(log.handled.back(), c.msg);
  EXPECT_EQ(ProbeOf(window.get())->NestingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Messages, MessageRoutingTest,
                         testing::Values(RoutingCase{kConsumedWithResult, 42, false},
                                         RoutingCase{kConsumedWithoutResult, 0, false},
                                         RoutingCase{test::kAnsweredMessage, test::kRecordedAnswer, true}));

// During the inner handler the object is disposed, not yet deleted, at nesting 1. The deletion
// follows only after the outer SendMessage unwinds, so Dispose finishes before DeleteSkinControl
// starts.
TEST_F(SkinLifeCycleTest, DestroyDuringAnotherMessageWaitsForThatMessageToReturn) {
  std::vector<std::string> trace;
  SetTraceSink([&](const std::string& text) { trace.push_back(text); });
  AttachProbe();
  trace.clear();

  EXPECT_EQ(::SendMessageA(window.get(), kDestroyInside, 0, 0), 0);
  EXPECT_FALSE(::IsWindow(window.release()));
  EXPECT_EQ(deletedDuringInner, 0);  // alive while its handler still runs
  EXPECT_TRUE(disposedDuringInner);
  EXPECT_EQ(nestingDuringInner, 1);
  // Deleted once the outer message returned, although the window (and with
  // it the property that named the cell) was already gone.
  EXPECT_EQ(log.destroyed, 1);
  const std::vector<std::string> expected = {
      "INIZIO - TSkinControl.Dispose", "FINE - TSkinControl.Dispose",
      "INIZIO - DeleteSkinControl", "FINE - DeleteSkinControl"};
  EXPECT_EQ(trace, expected);
}

// With no message in progress, the deletion happens inside Dispose, so its trace nests within
// Dispose's.
TEST_F(SkinLifeCycleTest, OrdinaryDestroyDeletesInsideDispose) {
  std::vector<std::string> trace;
  SetTraceSink([&](const std::string& text) { trace.push_back(text); });
  AttachProbe();
  const std::vector<std::string> attached = {"INIZIO - TSkinControl.Subclass",
                                             "FINE - TSkinControl.Subclass"};
  EXPECT_EQ(trace, attached);
  trace.clear();
  ::DestroyWindow(window.release());
  const std::vector<std::string> expected = {
      "INIZIO - TSkinControl.Dispose", "INIZIO - DeleteSkinControl", "FINE - DeleteSkinControl",
      "FINE - TSkinControl.Dispose"};
  EXPECT_EQ(trace, expected);
}

// ForeignProc's old procedure, the recording one, becomes the skin's old procedure, not
// ForeignProc. Messages still reach it and return its answer.
TEST_F(SkinLifeCycleTest, SubclassFirstRestoresTheKeptProcedure) {
  const HWND w = window.get();
  SubclassWindow(w, ForeignProc);
  AttachProbe();
  EXPECT_EQ(GetOldWndProc(w), test::RecordingWndProc);
  EXPECT_EQ(CurrentProc(w), ControlWndProc);
  EXPECT_EQ(::SendMessageA(w, test::kAnsweredMessage, 0, 0), test::kRecordedAnswer);
}

// A second attach is refused and frees the object it was given. The first object stays attached,
// and a null object is refused too.
TEST_F(SkinLifeCycleTest, AWindowKeepsTheObjectItHas) {
  const HWND w = window.get();
  TProbeSkin::Log secondLog;
  TProbeSkin& first = AttachProbe();
  EXPECT_FALSE(AttachSkinControl(w, ProbeCell(w, secondLog)));
  EXPECT_EQ(secondLog.destroyed, 1);  // the refused object is freed at once
  EXPECT_EQ(ProbeOf(w), &first);
  EXPECT_FALSE(AttachSkinControl(w, nullptr));
}

// The exception's text goes to Application().OnException, and SendMessage returns 0. The nesting
// count unwinds to 0, so the later destroy still deletes the object.
TEST_F(SkinLifeCycleTest, AFailingHandlerStillUnlocksAndGoesToTheErrorReport) {
  std::vector<std::string> errors;
  Application().OnException = [&](const std::string& text) { errors.push_back(text); };
  TProbeSkin& probe = AttachProbe();
  EXPECT_EQ(::SendMessageA(window.get(), kThrowInside, 0, 0), 0);
  EXPECT_EQ(errors, std::vector<std::string>{"the handler failed"});
  EXPECT_EQ(probe.NestingCount(), 0);
  ::DestroyWindow(window.release());
  EXPECT_EQ(log.destroyed, 1);
}

// DeleteSkinControl on null and DisposeSkinControl on a window without an object change nothing.
// Deleting with only a kept procedure still puts that procedure back and removes its property.
TEST_F(SkinLifeCycleTest, PlumbingToleratesMissingPieces) {
  const HWND w = window.get();
  DeleteSkinControl(nullptr);
  DisposeSkinControl(w);  // no object: nothing happens
  EXPECT_EQ(CurrentProc(w), test::RecordingWndProc);

  // A kept procedure without a cell: deletion still unsubclasses.
  SubclassWindow(w, ForeignProc);
  DeleteSkinControl(w);
  EXPECT_EQ(CurrentProc(w), test::RecordingWndProc);
  EXPECT_EQ(::GetPropA(w, kPropOldWndProc), nullptr);

  // ControlWndProc on a window without a cell passes everything on.
  SubclassWindow(w, ControlWndProc);
  EXPECT_EQ(::SendMessageA(w, test::kAnsweredMessage, 0, 0), test::kRecordedAnswer);
}

}  // namespace
}  // namespace kx
