// The skinned edit box: the native border gives way to a flat two-pixel
// frame (one line in the border colour, one in the window colour). All else
// stays native: the base's focus, enable, paint and erase handling is not
// used, so the state flags keep what the constructor found.
#pragma once

#include <windows.h>

#include "skin/controls/skin_control.h"

namespace kx {

inline constexpr int kEditFrameWidth = 2;

class TSkinEditBox : public TSkinControl {
 public:
  // Takes WS_BORDER and WS_EX_CLIENTEDGE off the window first.
  explicit TSkinEditBox(HWND window);

  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool Paint(TCanvas& canvas, const RECT& rect) override;

  // The native window had a border that the constructor removed.
  bool HadFrame() const { return hadFrame_; }

  // Paints the frame on the window's DC; true when that covered the whole
  // non-client area (no scroll bars left for the native control).
  bool PaintFrame();
  // The same on any DC whose origin is the window's top-left corner.
  bool DrawFrame(HDC dc);

 private:
  TSkinEditBox(HWND window, bool hadFrame);
  // The proposed client area less the flat frame and the scroll bars.
  void FitClientArea(RECT& client) const;
  bool hadFrame_;
};

// Attaches a TSkinEditBox unless the window already has a skin object. The
// frame is not recomputed here: the next WM_NCCALCSIZE makes it two pixels.
void SkinEditWindow(HWND window);

}  // namespace kx
