// The skinned progress bar: green blocks copied from a back buffer that keeps
// the blocks already drawn across paints, a flat frame band (its one-pixel
// outline outside the client area, whatever edge the native control would
// have; its white over the client area's margins, three pixels in all at
// 96 dpi), and a marquee mode (PBM_SETMARQUEE) whose three lit
// blocks walk to and fro on a timer. The native control keeps the range and
// the position.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/timer.h"
#include "skin/draw/paint_bitmap.h"
#include "skin/controls/progress_layout.h"
#include "skin/controls/skin_control.h"

namespace kx {

inline constexpr int kMarqueeMaxPeriod = 10000;  // milliseconds; this or more stops the marquee

class TSkinProgressBar : public TSkinControl {
 public:
  explicit TSkinProgressBar(HWND window);
  ~TSkinProgressBar() override;

  // Rebuilds the block picture for the client height; the next paint draws
  // every block afresh.
  void Initialize() override;
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // Always true.
  bool Paint(TCanvas& canvas, const RECT& rect) override;

  // One step of the marquee: the timer's event.
  void MarqueeTick();
  // The frame band on the window's DC.
  void PaintFrame();
  // The same on any DC whose origin is the window's top-left corner.
  void DrawFrame(HDC dc);

  int PaintedBlocks() const { return paintedBlocks_; }
  const PaintBitmap& Block() const { return block_; }
  const PaintBitmap& BackBuffer() const { return backBuffer_; }
  bool Marquee() const { return marquee_; }
  std::int16_t MarqueePos() const { return walk_.pos; }
  std::int16_t MarqueeStep() const { return walk_.step; }
  const TTimer& MarqueeTimer() const { return *marqueeTimer_; }

 private:
  // The block picture for the present height; every block is drawn anew.
  void RebuildBlock();
  void SetMarquee(WPARAM on, LPARAM period);
  void PaintMarquee(HDC dc, const RECT& rect, const RECT& inner, int pitch);
  void PaintProgress(TCanvas& canvas, const RECT& rect, RECT inner, int pitch);

  int paintedBlocks_ = 0;
  PaintBitmap backBuffer_;
  PaintBitmap block_;
  bool marquee_ = false;
  std::unique_ptr<TTimer> marqueeTimer_;
  MarqueeWalk walk_;
};

// Attaches a TSkinProgressBar unless the window already has a skin object,
// and recomputes the window frame (which gives it the outline's width).
void SkinProgressWindow(HWND window);

}  // namespace kx
