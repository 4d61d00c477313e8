// Real windows for the skin engine's tests: a window class whose procedure
// records what reaches it (the "old procedure" of a skinned window), host
// windows, probe skin objects, and a bounded message pump.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skin/controls/skin_control.h"

namespace kx::test {


// Owns a window: destroyed with the object unless it is gone already.
class TestWindow {
 public:
  TestWindow() = default;
  explicit TestWindow(HWND window) : window_(window) {}
  ~TestWindow() { reset(); }
  TestWindow(TestWindow&& other) noexcept : window_(other.release()) {}
  TestWindow& operator=(TestWindow&& other) noexcept {
    if (this != &other) {
      reset();
      window_ = other.release();
    }
    return *this;
  }
  HWND get() const { return window_; }
  HWND release() { return std::exchange(window_, nullptr); }
  void reset() {
    if (window_ != nullptr && ::IsWindow(window_)) ::DestroyWindow(window_);
    window_ = nullptr;
  }

 private:
  HWND window_ = nullptr;
};

// What the recording class's procedure saw.
struct Recording {
  std::vector<UINT> messages;
  // Taken when WM_NCDESTROY arrives: the window's state at its very end.
  bool ncDestroyed = false;
  HANDLE controlAtEnd = nullptr;
  HANDLE oldProcAtEnd = nullptr;
  LONG_PTR procAtEnd = 0;
  int Count(UINT msg) const;
};

// The recording class answers this message with kRecordedAnswer.
inline constexpr UINT kAnsweredMessage = WM_USER + 5;
inline constexpr LRESULT kRecordedAnswer = 777;

// A window of the recording class. The procedure of that class is
// RecordingWndProc.
HWND CreateRecordingWindow(Recording& recording, HWND parent = nullptr, DWORD style = 0);
LRESULT CALLBACK RecordingWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// A visible top-level window to put controls on.
HWND CreateHostWindow(int width = 320, int height = 240);

// A native control of a system class, child of `parent`.
HWND CreateChild(const char* className, HWND parent, DWORD style, DWORD exStyle,
                 const char* text, RECT bounds);

// Resizes a window so that its client area has this size.
void SetClientSize(HWND window, int width, int height);

// Dispatches the thread's messages for about `milliseconds`.
void PumpMessages(DWORD milliseconds);
// Dispatches them until `done` holds or `milliseconds` have passed; says
// whether it holds.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds);

// Watches the messages that reach a window's procedure as it is now: made
// before a window is skinned, it sees what the skin passes on to the native
// control. The window keeps the spy's procedure after the spy is gone.
class MessageSpy {
 public:
  explicit MessageSpy(HWND window);
  ~MessageSpy();
  MessageSpy(const MessageSpy&) = delete;
  MessageSpy& operator=(const MessageSpy&) = delete;
  int Count(UINT msg) const;

 private:
  HWND window_;
  std::vector<UINT> seen_;
};

// A skin object that records its virtual calls and lets a test decide how
// messages are handled.
class TProbeSkin : public TSkinControl {
 public:
  struct Log {
    std::vector<UINT> handled;  // every message HandleMessage saw
    int initialized = 0;
    int invalidated = 0;
    int paints = 0;
    TSkinState paintedState = 0;
    HDC paintedOn = nullptr;
    int destroyed = 0;
  };
  using Handler = std::function<bool(TProbeSkin&, UINT, WPARAM, LPARAM, LRESULT&)>;

  TProbeSkin(HWND window, Log& log) : TSkinControl(window), log_(log) {}
  ~TProbeSkin() override { ++log_.destroyed; }

  void Initialize() override;
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool Paint(TCanvas& canvas, const RECT& rect) override;
  void Invalidate() override;

  // Runs first; when it answers false the base handling decides.
  Handler onMessage;
  bool paintAnswer = true;

 private:
  Log& log_;
};

// A cell with a probe in it.
std::unique_ptr<TSkinCell> ProbeCell(HWND window, TProbeSkin::Log& log);

// The window's probe, or null.
TProbeSkin* ProbeOf(HWND window);

// Counts the skin objects deleted while it lives, through the trace sink.
class DeletionCounter {
 public:
  DeletionCounter();
  ~DeletionCounter();
  DeletionCounter(const DeletionCounter&) = delete;
  DeletionCounter& operator=(const DeletionCounter&) = delete;
  int count() const { return count_; }

 private:
  int count_ = 0;
};

// After many create-paint-destroy cycles GDI still makes a brush and a
// bitmap compatible with `dc`. (The count of live objects: GdiCensus.)
void ExpectGdiStillUsable(HDC dc);

}  // namespace kx::test
