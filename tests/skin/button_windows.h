// Real windows for the button-family skin tests: a parent that records the
// notifications its controls send, native controls on it, host properties
// set the way a host application sets them, and paints into memory.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/gdi_handles.h"
#include "skin/controls/skin_control.h"
#include "tests/skin/memory_canvas.h"
#include "tests/skin/skin_windows.h"

namespace kx::test {

// One WM_COMMAND as the parent got it.
struct Command {
  int id;
  int code;
  HWND control;
};

// A visible top-level window that records WM_COMMAND and can answer
// WM_CTLCOLORBTN with a brush of its choice.
class ButtonHost {
 public:
  explicit ButtonHost(int width = 400, int height = 300);
  ~ButtonHost();
  ButtonHost(const ButtonHost&) = delete;
  ButtonHost& operator=(const ButtonHost&) = delete;

  HWND get() const { return window_.get(); }
  const std::vector<Command>& commands() const { return commands_; }
  int Clicks(HWND control) const;  // BN_CLICKED from that control
  void ClearCommands() { commands_.clear(); }
  // What WM_CTLCOLORBTN answers (a null brush included); none: the default
  // handling.
  void AnswerColorWith(std::optional<HBRUSH> brush) { colorBrush_ = brush; }

  // A native control on this window.
  HWND Add(const char* className, DWORD style, const char* text, RECT bounds, int id = 0);

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  TestWindow window_;
  std::vector<Command> commands_;
  std::optional<HBRUSH> colorBrush_;
};

// Dispatches what is in the thread's queue now, without waiting.
void DrainMessages();

// The pointer far from every test window, so no real mouse message arrives.
void MoveCursorAway();
// The pointer over the middle of a control, where a real click leaves it.
void MoveCursorOver(HWND control);

LPARAM Point(int x, int y);

// Hover, press and release at a client point, as the mouse does.
void MoveTo(HWND control, int x, int y);
void PressAt(HWND control, int x, int y);
void ReleaseAt(HWND control, int x, int y);
// Hover, press and release over the middle of the control.
void ClickMiddle(HWND control);

// Sets a property whose value is a new local atom for `text`.
void SetAtomProperty(HWND window, const char* name, const std::string& text);
void SetIntProperty(HWND window, const char* name, std::uintptr_t value);

SIZE ClientSize(HWND window);
// The skin object painted into a picture of the client's size.
void PaintSkin(HWND window, MemoryCanvas& canvas);
// Repaints the window now and reads a pixel of its client area on screen.
Color ScreenPixel(HWND window, int x, int y);

// The description of the font a window answers WM_GETFONT with.
LOGFONTA FontOf(HWND window);

// A bitmap resource of the program, to compare painted pixels with.
class ResourcePicture {
 public:
  explicit ResourcePicture(const char* name);
  int width() const { return width_; }
  int height() const { return height_; }
  Color Pixel(int x, int y) const { return ::GetPixel(dc_.get(), x, y); }
  Color Key() const { return Pixel(0, height_ - 1); }  // the transparent colour

 private:
  OwnedBitmap bitmap_;
  MemoryDC dc_;
  ScopedSelect selected_;
  int width_ = 0;
  int height_ = 0;
};

// The picture's pixels at (left, top) of the canvas, as painted opaque, or
// transparent over `background`; the mismatches, or empty.
std::string PictureDifferences(const MemoryCanvas& canvas, const ResourcePicture& picture,
                               int left, int top, bool transparent, Color background);

// Pixels of a canvas row from x0 up to x1 (excluded) that differ from `c`.
int PixelsOtherThan(const MemoryCanvas& canvas, int y, int x0, int x1, Color c);
// Pixels of the canvas in exactly this colour.
int PixelsIn(const MemoryCanvas& canvas, Color c);

}  // namespace kx::test
