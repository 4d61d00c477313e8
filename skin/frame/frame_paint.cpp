#include "skin/frame/frame_paint.h"


#include "framework/gdi_handles.h"
#include "framework/screen_dpi.h"
#include "framework/window_text.h"
#include "skin/draw/edge_lines.h"
#include "skin/frame/frame_globals.h"
#include "skin/frame/frame_layout.h"
#include "skin/frame/frame_properties.h"
#include "skin/draw/skin_palette.h"
#include "skin/draw/system_color.h"

namespace kx {
namespace {

constexpr int kButtonsTop = 5;
constexpr int kButtonsRightInset = 5;
constexpr int kButtonGap = 3;
constexpr int kSeparatorGap = 10;
constexpr int kCaptionTextLeft = 8;
constexpr int kCaptionTextRightGap = 12;

struct WindowSize {
  int width;
  int height;
};

WindowSize SizeOf(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return WindowSize{r.right - r.left, r.bottom - r.top};
}

void DrawBorder(HDC dc, WindowSize size, bool active, bool dark) {
  Color inside = active ? clSkinFrameActive : clSkinFrameInactive;
  if (dark) inside = clSkinFrameDark;
  DrawFramedRect(dc, RECT{0, 0, size.width, size.height}, clSkinFrameOutline, inside);
}

// The frame's design lengths at one window's dpi.
struct Scale {
  int dpi;
  int operator()(int design) const { return ScaleToDpi(design, dpi); }
};

// Outlines the pixels from (x - width - 2, 3) to (x, 17) around a button
// whose right edge is x (at 96 dpi); the outline is one pixel at any dpi.
void DrawHoverBox(HDC dc, int x, const TBitmap& bitmap, Scale z) {
  OwnedPen pen(::CreatePen(PS_SOLID, 1, clSkinFrameInactive));
  const ScopedSelect usePen(dc, pen.get());
  const int top = z(kButtonsTop);
  const RECT box{x - bitmap.Width() - z(2), top - z(2), x + 1, top + bitmap.Height() + z(1)};
  DrawSides(dc, box, true, true, true, true);
}

// Draws the button with its right edge at x and answers the bitmap's width.
int DrawButton(HDC dc, int x, CaptionBitmap which, bool hovered, Scale z) {
  const TBitmap& bitmap = FrameBitmap(which, z.dpi);
  DrawFrameBitmap(dc, which, x - bitmap.Width(), z(kButtonsTop), z.dpi);
  if (hovered) DrawHoverBox(dc, x, bitmap, z);
  return bitmap.Width();
}

// Single dots every second design row, from row 4 to 14.
void DrawSeparator(HDC dc, int column, Scale z) {
  for (int row = 4; row <= 14; row += 2) ::SetPixelV(dc, column, z(row), clSkinFrameInactive);
}

bool LeftButtonHeld() { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

// Draws the buttons from the right end leftwards; answers where the last
// one ends, the right end of the caption text's space.
int DrawCaptionButtons(HWND window, HDC dc, int width, int flags, int hover) {
  const Scale z{WindowDpi(window)};
  const int gap = z(kButtonGap);
  int x = width - z(kButtonsRightInset);
  const CaptionBitmap close =
      (flags & FrameClose) != 0 ? CaptionBitmap::CloseEnabled : CaptionBitmap::CloseDisabled;
  x -= DrawButton(dc, x, close, (hover & kCaptionClose) != 0, z) + gap;
  if ((flags & FrameMaximize) != 0) {
    const CaptionBitmap maximize =
        ::IsZoomed(window) ? CaptionBitmap::RestoreEnabled : CaptionBitmap::MaximizeEnabled;
    x -= DrawButton(dc, x, maximize, (hover & kCaptionMaximize) != 0, z) + gap;
  }
  if ((flags & FrameMinimize) != 0) {
    const CaptionBitmap minimize =
        ::IsIconic(window) ? CaptionBitmap::RestoreEnabled : CaptionBitmap::MinimizeEnabled;
    x -= DrawButton(dc, x, minimize, (hover & kCaptionMinimize) != 0, z) + gap;
  }
  x -= z(kSeparatorGap);
  DrawSeparator(dc, x + z(4), z);
  if (HasHammer(flags)) {
    const bool hovered = (hover & kCaptionHammer) != 0 && !LeftButtonHeld();
    x -= DrawButton(dc, x, CaptionBitmap::Hammer, hovered, z);
    DrawSeparator(dc, x - z(6), z);
  }
  return x;
}

void DrawCaption(HWND window, HDC dc, WindowSize size, int flags, bool active, bool dark) {
  PaintCaptionBar(window, dc, RECT{0, 0, size.width, size.height}, flags, active, dark);
  const Scale z{WindowDpi(window)};
  OwnedFont own;  // only when no frame is started to keep one
  HFONT font = SharedCaptionFont(z.dpi);
  if (!font) {
    own = MakeCaptionFont(z.dpi);
    font = own.get();
  }
  const ScopedSelect useFont(dc, font);
  ::SetTextColor(dc, clSkinCaptionText);
  ::SetBkMode(dc, TRANSPARENT);
  const int x = DrawCaptionButtons(window, dc, size.width, flags, GetFrameHover(window));
  const RECT text{z(kCaptionTextLeft), 1, x - z(kCaptionTextRightGap), z(kFrameCaption)};
  DrawCaptionText(window, dc, WideWindowTextOf(window), text, active, flags);
  ::SetBkMode(dc, OPAQUE);
}

// Keeps the client area, where it is in the window, out of the window DC:
// everything else is the frame's to paint.
void ExcludeClientArea(HWND window, HDC dc) {
  RECT client{}, outer{};
  ::GetClientRect(window, &client);
  ::GetWindowRect(window, &outer);
  POINT origin{0, 0};
  ::ClientToScreen(window, &origin);
  ::OffsetRect(&client, origin.x - outer.left, origin.y - outer.top);
  ::ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
}

}  // namespace

void DrawFrame(HWND window, HDC dc, bool active) {
  const SavedDC saved(dc);
  const int flags = GetFrameFlags(window);
  const bool dark = (flags & FrameAlwaysActive) != 0;
  const WindowSize size = SizeOf(window);
  DrawBorder(dc, size, active, dark);
  if ((flags & FrameNoCaption) != 0) return;
  DrawCaption(window, dc, size, flags, active, dark);
}

void PaintNonClient(HWND window, bool active) {
  const WindowDC target = WindowDC::Whole(window);
  if (!target) return;
  const WindowSize size = SizeOf(window);
  MemoryDC memory(::CreateCompatibleDC(target.get()));
  OwnedBitmap picture(::CreateCompatibleBitmap(target.get(), size.width, size.height));
  if (!memory || !picture) return;
  const ScopedSelect usePicture(memory.get(), picture.get());
  if (!usePicture) return;
  ExcludeClientArea(window, target.get());
  DrawFrame(window, memory.get(), active);
  ::BitBlt(target.get(), 0, 0, size.width, size.height, memory.get(), 0, 0, SRCCOPY);
}

void RedrawFrame(HWND window) {
  if ((GetFrameFlags(window) & FrameNone) != 0) return;
  PaintNonClient(window, HasActiveLook(window));
}

}  // namespace kx
