/*
 * Builds real Win32 windows and probe objects for the skin engine's tests. A global gtest
 * environment creates the skin font and shared paint canvas before any test runs and destroys them
 * afterwards. Recording windows get their Recording through the creation parameter and log each
 * message into it. MessageSpy instead swaps a live window's procedure for SpyProc, which finds its
 * vector in a map keyed by window handle. TProbeSkin logs each virtual call into a caller-owned
 * Log before deferring to TSkinControl.
 */
#include "tests/skin/skin_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "framework/gdi_handles.h"
#include "skin/draw/paint_canvas.h"
#include "skin/draw/skin_font.h"
#include "skin/skin_properties.h"
#include "skin/skin_trace.h"
#include "tests/skin/memory_canvas.h"

namespace kx::test {
namespace {

// Unicode windows, as the program's own are.
constexpr wchar_t kRecordingClass[] = L"KXSkinTestRecorder";
constexpr wchar_t kHostClass[] = L"KXSkinTestHost";

// Skips registration when the class already exists, so each creation helper can call this before
// every window it makes.
void RegisterOnce(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSW existing{};
  if (::GetClassInfoW(::GetModuleHandleW(nullptr), name, &existing)) return;
  WNDCLASSW wc{};
  wc.lpfnWndProc = procedure;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  ::RegisterClassW(&wc);
}

// The engine runs its start-up once for every test executable that uses it.
class SkinEngineEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    CreateSkinFont();
    CreateSharedPaintCanvas();
  }
  void TearDown() override {
    DestroySharedPaintCanvas();
    DestroySkinFont();
  }
};

// Added during static initialisation, so gtest runs SetUp before the first test and TearDown after
// the last; gtest owns the object from here on.
[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new SkinEngineEnvironment);

// seen becomes null when the spy is destroyed, while messages keep being forwarded to original.
struct SpiedWindow {
  WNDPROC original;
  std::vector<UINT>* seen;
};

std::map<HWND, SpiedWindow>& SpiedWindows() {
  static std::map<HWND, SpiedWindow> windows;
  return windows;
}

// original is copied out before the entry may be erased, because erasing invalidates the iterator;
// a window without an entry falls to DefWindowProcA.
LRESULT CALLBACK SpyProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto& windows = SpiedWindows();
  const auto it = windows.find(window);
  if (it == windows.end()) return ::DefWindowProcA(window, msg, wParam, lParam);
  const WNDPROC original = it->second.original;
  if (it->second.seen != nullptr) it->second.seen->push_back(msg);
  if (msg == WM_NCDESTROY) windows.erase(it);
  return ::CallWindowProcA(original, window, msg, wParam, lParam);
}

}  // namespace

MessageSpy::MessageSpy(HWND window) : window_(window) {
  const auto original = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpyProc)));
  SpiedWindows()[window] = SpiedWindow{original, &seen_};
}

// The procedure stays installed; only the pointer to seen_ is cleared, so SpyProc stops writing
// into the destroyed vector.
MessageSpy::~MessageSpy() {
  const auto it = SpiedWindows().find(window_);
  if (it != SpiedWindows().end()) it->second.seen = nullptr;
}

int MessageSpy::Count(UINT msg) const {
  return static_cast<int>(std::count(seen_.begin(), seen_.end(), msg));
}

int Recording::Count(UINT msg) const {
  return static_cast<int>(std::count(messages.begin(), messages.end(), msg));
}

// User data is set at WM_NCCREATE from the pointer passed to CreateWindowExW; any message arriving
// before it finds zero user data and goes unrecorded.
LRESULT CALLBACK RecordingWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* recording = reinterpret_cast<Recording*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (recording != nullptr) {
    recording->messages.push_back(msg);
    // Read at the window's last message, so a test sees what the skin left on the window at its
    // very end.
    if (msg == WM_NCDESTROY) {
      recording->ncDestroyed = true;
      recording->controlAtEnd = ::GetPropA(window, kPropControl);
      recording->oldProcAtEnd = ::GetPropA(window, kPropOldWndProc);
      recording->procAtEnd = ::GetWindowLongPtrW(window, GWLP_WNDPROC);
    }
  }
  // Answered even when no Recording is attached, so getting kRecordedAnswer proves the message
  // reached this procedure.
  if (msg == kAnsweredMessage) return kRecordedAnswer;
  return ::DefWindowProcW(window, msg, wParam, lParam);
}

HWND CreateRecordingWindow(Recording& recording, HWND parent, DWORD style) {
  RegisterOnce(kRecordingClass, RecordingWndProc);
  const DWORD kind = parent != nullptr ? WS_CHILD : WS_POPUP;
  return ::CreateWindowExW(0, kRecordingClass, L"", kind | style, 0, 0, 100, 30, parent, nullptr,
                           ::GetModuleHandleW(nullptr), &recording);
}

HWND CreateHostWindow(int width, int height) {
  RegisterOnce(kHostClass, ::DefWindowProcW);
  return ::CreateWindowExW(0, kHostClass, L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width,
                           height, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

HWND CreateChild(const char* className, HWND parent, DWORD style, DWORD exStyle, const char* text,
                 RECT bounds) {
  return ::CreateWindowExA(exStyle, className, text, WS_CHILD | style, bounds.left, bounds.top,
                           bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr,
                           ::GetModuleHandleA(nullptr), nullptr);
}

void SetClientSize(HWND window, int width, int height) {
  RECT outer{}, client{};
  ::GetWindowRect(window, &outer);
  ::GetClientRect(window, &client);
  // GetClientRect puts the client origin at 0,0, so right and bottom are the client size: a 120 by
  // 60 window with a 100 by 30 client gives extras of 20 and 30, and asking for 200 by 100 sets
  // the window to 220 by 130.
  const int extraW = (outer.right - outer.left) - client.right;
  const int extraH = (outer.bottom - outer.top) - client.bottom;
  ::SetWindowPos(window, nullptr, 0, 0, width + extraW, height + extraH,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Each round drains the queue, tests done, then sleeps 5 ms; the unsigned tick difference survives
// a GetTickCount wrap, and a zero limit still runs one full round.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
  const DWORD start = ::GetTickCount();
  do {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    if (done()) return true;
    ::Sleep(5);
  } while (::GetTickCount() - start < milliseconds);
  return done();
}

void PumpMessages(DWORD milliseconds) {
  PumpUntil([] { return false; }, milliseconds);
}

void TProbeSkin::Initialize() {
  ++log_.initialized;
  TSkinControl::Initialize();
}

bool TProbeSkin::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  log_.handled.push_back(msg);
  // When the handler answers true, its result stands and TSkinControl never sees the message.
  if (onMessage && onMessage(*this, msg, wParam, lParam, result)) return true;
  return TSkinControl::HandleMessage(msg, wParam, lParam, result);
}

// paintAnswer becomes Paint's result; the state and the canvas's device context are kept so a test
// can check what was painted and where.
bool TProbeSkin::Paint(TCanvas& canvas, const RECT&) {
  ++log_.paints;
  log_.paintedState = State();
  log_.paintedOn = canvas.Handle();
  return paintAnswer;
}

void TProbeSkin::Invalidate() {
  ++log_.invalidated;
  TSkinControl::Invalidate();
}

std::unique_ptr<TSkinCell> ProbeCell(HWND window, TProbeSkin::Log& log) {
  auto cell = std::make_unique<TSkinCell>();
  cell->object = std::make_unique<TProbeSkin>(window, log);
  return cell;
}

TProbeSkin* ProbeOf(HWND window) { return dynamic_cast<TProbeSkin*>(SkinControlOf(window)); }

DeletionCounter::DeletionCounter() {
  // Adds one for each trace line exactly equal to that text; the sink captures this, which is why
  // the destructor clears it.
  SetTraceSink([this](const std::string& text) { count_ += text == "INIZIO - DeleteSkinControl"; });
}

DeletionCounter::~DeletionCounter() { SetTraceSink(nullptr); }

void ExpectGdiStillUsable(HDC dc) {
  OwnedBrush brush(::CreateSolidBrush(RGB(1, 2, 3)));
  EXPECT_TRUE(brush);
  OwnedBitmap bitmap(::CreateCompatibleBitmap(dc, 64, 64));
  EXPECT_TRUE(bitmap);
}

}  // namespace kx::test
