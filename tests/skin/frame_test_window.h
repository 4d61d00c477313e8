// Real top-level windows with a skinned frame, for the frame's tests. The
// window's class procedure records what the frame passes on to it; the frame
// is installed the way the engine skins a top level (subclassed, frame
// procedure first, subclassing undone on WM_DESTROY).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace kx::test {

// What reached the window's own (previous) procedure.
struct PassedOn {
  std::vector<UINT> messages;
  int Count(UINT msg) const;

  // WM_GETMINMAXINFO: when `proposeMinTrack`, the procedure writes this
  // minimum tracking size and answers `minMaxAnswer`.
  bool proposeMinTrack = false;
  POINT minTrack{0, 0};
  LRESULT minMaxAnswer = 0;

  // Taken when WM_DESTROY arrives: the properties still on the window, of
  // those named in kWatchedProperties.
  std::vector<std::string> propertiesAtDestroy;
  // Taken at WM_NCDESTROY: the window procedure at the very end.
  LONG_PTR procedureAtEnd = 0;
  // Recomputes of the frame (SetWindowPos with SWP_FRAMECHANGED) since the
  // window was made, as WM_WINDOWPOSCHANGED tells them.
  int framesRecomputed = 0;
  void Clear() {
    messages.clear();
    framesRecomputed = 0;
  }
};

inline const char* const kWatchedProperties[] = {
    "WFLAG", "WDRAW", "WCOLOR", "WID", "WBLOCK", "MINX", "MINY",
    "MAXX",  "MAXY",  "ICON",   "KXSkin_OldWndProc"};

// The class procedure of the test windows. It answers WM_NCLBUTTONDOWN
// itself, so a test never enters the system's modal move loop.
LRESULT CALLBACK PassedOnProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

struct FrameWindowOptions {
  int flags = 15;
  RECT bounds{100, 100, 400, 300};  // screen coordinates
  DWORD style = WS_POPUP;
  bool visible = true;
  std::string text;
};

class FrameWindow {
 public:
  explicit FrameWindow(const FrameWindowOptions& options = {});
  ~FrameWindow();
  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;

  HWND get() const { return window_; }
  PassedOn& passedOn() { return passedOn_; }
  RECT Bounds() const;
  int Width() const;
  int Height() const;
  void Destroy();

 private:
  PassedOn passedOn_;
  HWND window_ = nullptr;
};

// The point at x, y from the window's top-left corner, in screen coordinates.
POINT AtWindow(HWND window, int x, int y);
// The cursor there, as the frame will read it; the mouse messages the move
// itself causes are dropped.
void MoveCursorTo(POINT p);
LPARAM ScreenLParam(POINT p);

// The messages posted to the window, taken off the queue (WM_PAINT is
// dispatched instead).
std::vector<MSG> TakePosted(HWND window);
// Dispatches the thread's messages until `done` or `milliseconds` passed.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds);

}  // namespace kx::test
