/*
 * A test window for the skinned frame: a registered class whose procedure, PassedOnProc, records
 * every message it receives into a PassedOn record, whose address arrives as the creation
 * parameter. FrameWindow creates the window, subclasses it with the frame's procedure, sets the
 * frame properties, has the frame recomputed, shows it if asked, and finally clears the record so
 * that tests see only later messages. A global environment starts the skin frame before every test
 * and stops it at the end. The remaining helpers steady the cursor, pump messages until a
 * condition holds, and drain a window's posted messages.
 */
#include "tests/skin/frame_test_window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "skin/frame/frame_globals.h"
#include "skin/frame/frame_properties.h"
#include "skin/frame/frame_window_proc.h"
#include "skin/subclass.h"

namespace kx::test {
namespace {

constexpr char kClassName[] = "KxFrameTestWindow";

// The engine's way of skinning a top level, reduced to the frame.
LRESULT CALLBACK SkinnedFrameProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = FrameWindowProc(window, msg, wParam, lParam);
  if (msg == WM_DESTROY) UnsubclassWindow(window);
  return result;
}

void RegisterTestClass() {
  // The static lambda registers the class once per process; later calls only check the saved
  // result.
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = PassedOnProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClassName;
    return ::RegisterClassA(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
}

PassedOn* RecordOf(HWND window) {
  // Null until WM_NCCREATE stores the record, and again after WM_NCDESTROY clears it.
  return reinterpret_cast<PassedOn*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
}

void RecordDestroy(HWND window, PassedOn& record) {
  // Notes which watched properties are still on the window when WM_DESTROY arrives.
  for (const char* name : kWatchedProperties) {
    if (::GetPropA(window, name) != nullptr) record.propertiesAtDestroy.push_back(name);
  }
}

// The frame is started once for the whole executable, as the program does.
class FrameEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { StartSkinFrame(); }
  void TearDown() override { StopSkinFrame(); }
};
// Registered during static initialisation; gtest takes ownership of the environment.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FrameEnvironment);

}  // namespace

int PassedOn::Count(UINT msg) const {
  return static_cast<int>(std::count(messages.begin(), messages.end(), msg));
}

LRESULT CALLBACK PassedOnProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The record must be stored before it is read below, because messages arriving earlier find no
  // record and go straight to DefWindowProcA without being logged.
  if (msg == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  PassedOn* record = RecordOf(window);
  if (record == nullptr) return ::DefWindowProcA(window, msg, wParam, lParam);
  record->messages.push_back(msg);
  switch (msg) {
    case WM_NCLBUTTONDOWN:
      // Returning without the default handling means a non-client click does not start the
      // system's own move or size handling.
      return 0;
    case WM_GETMINMAXINFO:
      if (!record->proposeMinTrack || lParam == 0) break;
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = record->minTrack;
      // Answers with the chosen result instead of the default handling.
      return record->minMaxAnswer;
    case WM_DESTROY:
      RecordDestroy(window, *record);
      break;
    case WM_WINDOWPOSCHANGED:
      if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_FRAMECHANGED) ++record->framesRecomputed;
      break;
    case WM_NCDESTROY:
      // Saves the procedure still installed at the end, then detaches the record, which lives in
      // FrameWindow, so later messages do not touch it.
      record->procedureAtEnd = ::GetWindowLongPtrA(window, GWLP_WNDPROC);
      ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return ::DefWindowProcA(window, msg, wParam, lParam);
}

FrameWindow::FrameWindow(const FrameWindowOptions& options) {
  RegisterTestClass();
  const RECT& b = options.bounds;
  window_ = ::CreateWindowExA(0, kClassName, options.text.c_str(), options.style, b.left, b.top,
                              b.right - b.left, b.bottom - b.top, nullptr, nullptr,
                              ::GetModuleHandleA(nullptr), &passedOn_);
  // If creation fails, window_ stays null and no properties are set.
  if (window_ == nullptr) return;
  SubclassWindow(window_, SkinnedFrameProc);
  InitFrameFlags(window_);
  SetFrameId(window_, kNoFrameId);
  SetFrameColor(window_, kNoFrameColor);
  SetFrameFlags(window_, options.flags);
  RecomputeFrame(window_);
  if (options.visible) ::ShowWindow(window_, SW_SHOWNOACTIVATE);
  // Drops the messages caused by setting up the window.
  passedOn_.Clear();
}

FrameWindow::~FrameWindow() { Destroy(); }

void FrameWindow::Destroy() {
  // A test may already have destroyed the window.
  if (window_ != nullptr && ::IsWindow(window_)) ::DestroyWindow(window_);
  window_ = nullptr;
}

RECT FrameWindow::Bounds() const {
  RECT r{};
  ::GetWindowRect(window_, &r);
  return r;
}

int FrameWindow::Width() const { return Bounds().right - Bounds().left; }
int FrameWindow::Height() const { return Bounds().bottom - Bounds().top; }

POINT AtWindow(HWND window, int x, int y) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return POINT{r.left + x, r.top + y};
}

void MoveCursorTo(POINT p) {
  // Wine reports the new position at once, but the display's events of
  // earlier moves, read later, can still put the old one back: wait until
  // the position holds.
  constexpr int kSteadyPolls = 5;
  ::SetCursorPos(p.x, p.y);
  const DWORD start = ::GetTickCount();
  int steady = 0;
  MSG msg{};
  while (steady < kSteadyPolls && ::GetTickCount() - start < 2000) {
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    POINT now{};
    ::GetCursorPos(&now);
    if (now.x == p.x && now.y == p.y) {
      ++steady;
    } else {
      steady = 0;
      ::SetCursorPos(p.x, p.y);
    }
    ::Sleep(3);
  }
  // The pointer's own mouse messages are dropped: the tests send theirs.
  while (::PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  while (::PeekMessageA(&msg, nullptr, WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK, PM_REMOVE)) {
  }
}

// The casts to WORD keep negative screen coordinates as their 16-bit patterns, the same way the
// system packs them.
LPARAM ScreenLParam(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

std::vector<MSG> TakePosted(HWND window) {
  std::vector<MSG> posted;
  MSG msg{};
  // Only this window's messages are taken; the others stay queued.
  while (::PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
    // WM_PAINT stays in the queue until the window is painted.
    if (msg.message == WM_PAINT) {
      ::DispatchMessageA(&msg);
      continue;
    }
    posted.push_back(msg);
  }
  return posted;
}

bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
  const DWORD start = ::GetTickCount();
  // The condition is checked before each pump, so a condition that already holds returns true
  // without pumping, and a condition that never holds pumps until the time runs out.
  while (!done()) {
    if (::GetTickCount() - start >= milliseconds) return false;
    MSG msg{};
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    ::Sleep(5);
  }
  return true;
}

}  // namespace kx::test
