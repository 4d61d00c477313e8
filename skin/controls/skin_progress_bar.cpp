/*
 * Draws a progress bar by copying a one-block bitmap into a back buffer and blitting that buffer
 * to the canvas. RebuildBlock sizes and paints the block and zeroes the painted count; Paint
 * resizes the buffer when the rectangle changes and picks marquee or progress drawing.
 * PBM_SETMARQUEE is handled here with a timer whose ticks advance the walk and invalidate.
 * WM_NCCALCSIZE shrinks the client area by the outline width, and DrawFrame paints the band around
 * it.
 */
#include "skin/controls/skin_progress_bar.h"

#include <commctrl.h>

#include <algorithm>

#include "framework/gdi_handles.h"
#include "framework/screen_dpi.h"
#include "skin/draw/edge_lines.h"
#include "skin/draw/skin_palette.h"
#include "skin/draw/system_color.h"

namespace kx {
namespace {

constexpr UINT kPbmSetMarquee = WM_USER + 10;  // 0x040A, PBM_SETMARQUEE
constexpr UINT kSetWindowPosFrameChanged =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;  // 0x37

int WidthOf(const RECT& r) { return r.right - r.left; }
int HeightOf(const RECT& r) { return r.bottom - r.top; }

// Source and target use the same coordinates, so the back buffer must be laid out like the painted
// rectangle; empty or inverted rectangles blit nothing.
void CopyRect(HDC target, const RECT& r, HDC source) {
  if (r.left >= r.right || r.top >= r.bottom) return;
  ::BitBlt(target, r.left, r.top, WidthOf(r), HeightOf(r), source, r.left, r.top, SRCCOPY);
}

// Draws the block picture into a back buffer, one block at a time.
class BlockPainter {
 public:
  // The block's size is read once here, so a block rebuilt later needs a new painter.
  BlockPainter(const PaintBitmap& buffer, const PaintBitmap& block)
      : buffer_(buffer), block_(block), width_(block.Width()), height_(block.Height()) {}
  HDC buffer() const { return buffer_.get(); }
  explicit operator bool() const { return static_cast<bool>(buffer_); }
  void DrawAt(int x, int y) const {
    // Without a block DC nothing is drawn and the buffer keeps what it had.
    if (block_) ::BitBlt(buffer_.get(), x, y, width_, height_, block_.get(), 0, 0, SRCCOPY);
  }

 private:
  BitmapDC buffer_;
  BitmapDC block_;
  int width_;
  int height_;
};

}  // namespace

TSkinProgressBar::TSkinProgressBar(HWND window)
    : TSkinControl(window), marqueeTimer_(std::make_unique<TTimer>(nullptr)) {
  // The handler captures this, so the timer stays off until a marquee is set and is stopped again
  // in the destructor.
  marqueeTimer_->SetEnabled(false);
  marqueeTimer_->OnTimer = [this](TComponent*) { MarqueeTick(); };
}

TSkinProgressBar::~TSkinProgressBar() { marqueeTimer_->SetEnabled(false); }

void TSkinProgressBar::Initialize() {
  RebuildBlock();
  Invalidate();
}

void TSkinProgressBar::RebuildBlock() {
  // Zero makes the next progress paint redraw every block from the left, since blocks already in
  // the buffer have the old size.
  paintedBlocks_ = 0;
  RECT client{};
  ::GetClientRect(Handle(), &client);
  const BlockSize size = ProgressBlockSize(HeightOf(client), WindowDpi(Handle()));
  block_.SetSize(size.width, size.height, clSkinProgressTop);
  if (!block_.Empty()) {
    const BitmapDC dc(block_);
    if (dc) {
      // Rows from the split row down get the bottom colour; the rows above keep the top colour
      // SetSize filled in.
      FillSolid(dc.get(), RECT{0, BlockSplitRow(0, size.height), size.width, size.height},
                clSkinProgressBottom);
      DrawEdges(dc.get(), RECT{0, 0, size.width, size.height}, clSkinProgressEdges);
    }
  }
}

bool TSkinProgressBar::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_NCCALCSIZE: {
      // The first rectangle of either form of lParam is the proposed client
      // area. Without a non-client outline the client paint would cover the
      // band everywhere but at the left margin.
      auto& client = *reinterpret_cast<RECT*>(lParam);
      ::InflateRect(&client, -kProgressOutlineWidth, -kProgressOutlineWidth);
      // A window thinner than twice the outline gets an empty client area, not an inverted one:
      // height 1 would give bottom 0 below top 1, clamped to 1.
      client.right = std::max(client.right, client.left);
      client.bottom = std::max(client.bottom, client.top);
      result = 0;
      return true;
    }
    case WM_NCPAINT:
      PaintFrame();
      result = 0;
      return true;
    case WM_SIZE:
      // A new height needs a new block picture and a full repaint.
      Initialize();
      result = 0;
      break;  // the base and the native control see it too
    case kPbmSetMarquee:
      SetMarquee(wParam, lParam);
      result = 0;
      return true;  // the native marquee never starts
    default:
      break;
  }
  return TSkinControl::HandleMessage(msg, wParam, lParam, result);
}

void TSkinProgressBar::SetMarquee(WPARAM on, LPARAM period) {
  if (on != 0) {
    if (!marquee_) walk_ = MarqueeWalk{};  // a running marquee keeps its place
    marquee_ = true;
  } else {
    marquee_ = false;
  }
  if (marquee_) {
    // A period of 30 runs a 30 ms timer; 0 or 10000 switch the marquee off even when wParam asked
    // for it.
    if (period >= 1 && period < kMarqueeMaxPeriod) {
      marqueeTimer_->SetInterval(static_cast<unsigned>(period));
    } else {
      marquee_ = false;
    }
  }
  marqueeTimer_->SetEnabled(marquee_);
  // Rebuilds the block and invalidates, so a mode switch repaints from scratch.
  Initialize();
}

void TSkinProgressBar::MarqueeTick() {
  if (!marquee_) {
    marqueeTimer_->SetEnabled(false);
    return;
  }
  // Only moves the walk; PaintMarquee passes it to TurnMarquee with the slot count on the next
  // paint.
  walk_.pos = static_cast<std::int16_t>(walk_.pos + walk_.step);
  Invalidate();
}

bool TSkinProgressBar::Paint(TCanvas& canvas, const RECT& rect) {
  const int width = std::max(0, WidthOf(rect));
  const int height = std::max(0, HeightOf(rect));
  // A new size needs a fresh buffer; RebuildBlock zeroes the painted count so every block is drawn
  // into it.
  if (backBuffer_.Width() != width || backBuffer_.Height() != height) {
    backBuffer_.SetSize(width, height, clSkinWindow);
    // This paint draws it all: no second one is asked for.
    RebuildBlock();
  }
  const int dpi = WindowDpi(Handle());
  const int pitch = ProgressPitch({block_.Width(), block_.Height()}, dpi);
  RECT inner = rect;
  const int margin = ProgressInnerMargin(dpi);
  ::InflateRect(&inner, -margin, -margin);
  if (marquee_) {
    PaintMarquee(canvas.Handle(), rect, inner, pitch);
  } else {
    PaintProgress(canvas, rect, inner, pitch);
  }
  return true;
}

void TSkinProgressBar::PaintMarquee(HDC dc, const RECT& rect, const RECT& inner, int pitch) {
  const int slots = ProgressSlots(WidthOf(inner), pitch);
  if (slots <= 0) return;
  TurnMarquee(walk_, slots);
  const BlockPainter painter(backBuffer_, block_);
  if (!painter) return;
  // Unlike progress mode, the whole buffer is cleared on each paint because the lit blocks move.
  FillSolid(painter.buffer(), RECT{0, 0, backBuffer_.Width(), backBuffer_.Height()}, clSkinWindow);
  // With pos 2, pitch 8 and inner.left 3, the lit blocks start at x = 19, 27, 35 and so on.
  const int first = walk_.pos * pitch + inner.left;
  for (int x = first; x < first + MarqueeLength * pitch; x += pitch) painter.DrawAt(x, inner.top);
  CopyRect(dc, rect, painter.buffer());
}

void TSkinProgressBar::PaintProgress(TCanvas& canvas, const RECT& rect, RECT inner, int pitch) {
  PBRANGE range{};
  ::SendMessageW(Handle(), PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
  double fraction = 1.0;
  // An empty range counts as full; the position is not read.
  if (range.iHigh != range.iLow) {
    const int position = static_cast<int>(::SendMessageW(Handle(), PBM_GETPOS, 0, 0));
    fraction = ProgressFraction(range.iLow, range.iHigh, position);
  }
  // The width is the rectangle less the margin on both sides, the same as inner's width.
  const int filled = ProgressFilled(WidthOf(rect) - 2 * ProgressInnerMargin(WindowDpi(Handle())), fraction);
  inner.right = inner.left + filled;

  const BlockPainter painter(backBuffer_, block_);
  const int blocks = ProgressSlots(filled, pitch);
  // When the count falls the loop starts at or past inner.right and draws nothing; the copy below
  // stops at inner.right, so stale blocks beyond it stay hidden.
  if (blocks != paintedBlocks_) {
    // Blocks already in the back buffer stay there: only the new ones are drawn.
    for (int x = paintedBlocks_ * pitch + inner.left; x < inner.right; x += pitch)
      painter.DrawAt(x, inner.top);
    paintedBlocks_ = blocks;
  }
  if (painter) CopyRect(canvas.Handle(), inner, painter.buffer());  // cuts the last block

  RECT rest = rect;
  // A one-pixel gap is left after the filled part; with nothing filled the rest starts at
  // inner.left.
  rest.left = inner.left < inner.right ? inner.right + 1 : inner.left;
  if (rest.left < rest.right) canvas.FillRect(rest, clSkinWindow);
}

void TSkinProgressBar::PaintFrame() {
  const WindowDC dc = WindowDC::Whole(Handle());
  if (dc) DrawFrame(dc.get());
}

void TSkinProgressBar::DrawFrame(HDC dc) {
  RECT window{};
  ::GetWindowRect(Handle(), &window);
  ::OffsetRect(&window, -window.left, -window.top);
  const SavedDC saved(dc);
  // The clip leaves only the band, so the rectangles below fill nothing inside it.
  const int band = ProgressBandWidth(WindowDpi(Handle()));
  ::ExcludeClipRect(dc, window.left + band, window.top + band, window.right - band, window.bottom - band);
  {
    // Filled with the DC's current brush: a window DC's default is white.
    OwnedPen white(::CreatePen(PS_SOLID, 1, RGB(0xFF, 0xFF, 0xFF)));
    const ScopedSelect selected(dc, white.get());
    ::Rectangle(dc, window.left, window.top, window.right, window.bottom);
  }
  OwnedPen border(::CreatePen(PS_SOLID, 1, ResolveColor(clSkinBorder)));
  const ScopedSelect selected(dc, border.get());
  ::RoundRect(dc, window.left, window.top, window.right, window.bottom, 2, 2);
}

void SkinProgressWindow(HWND window) {
  if (GetSkinControl(window) != nullptr) return;
  // The frame is recomputed only when this call attached the object.
  if (!AttachSkinControl(window, NewSkinCell<TSkinProgressBar>(window))) return;
  ::SetWindowPos(window, nullptr, 0, 0, 0, 0, kSetWindowPosFrameChanged);
}

}  // namespace kx
