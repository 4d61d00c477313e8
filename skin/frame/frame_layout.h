// The skinned frame's flags and geometry: how big its non-client area is,
// where its sizing zones and caption buttons lie, how small it may be
// tracked. Pure arithmetic on screen rectangles (no window code), so it
// builds and is tested natively as well.
#pragma once

#include "framework/dpi_scale.h"

namespace kx {

// The `frame flags`, kept in the window property "WFLAG".
inline constexpr int FrameSizable = 0x001;       // sizing borders and corners
inline constexpr int FrameClose = 0x002;         // the close button works
inline constexpr int FrameMinimize = 0x004;      // minimize button
inline constexpr int FrameMaximize = 0x008;      // maximize button, caption double-click
inline constexpr int FrameHammer = 0x230;        // any of these bits shows the hammer button
inline constexpr int FrameNone = 0x080;          // native non-client size, nothing painted
inline constexpr int FrameAlwaysActive = 0x100;  // dark scheme, always drawn active
inline constexpr int FrameNoCaption = 0x400;     // a 3-pixel top border instead of the caption
// Either of these switches off caption drawing, button tracking and clicks.
inline constexpr int FrameCaptionOff = FrameNone | FrameNoCaption;

// What a caption button answers (also the value of "WDRAW").
inline constexpr int kCaptionNone = 0;
inline constexpr int kCaptionClose = 0x002;
inline constexpr int kCaptionMinimize = 0x004;
inline constexpr int kCaptionMaximize = 0x008;
inline constexpr int kCaptionHammer = 0x200;
inline constexpr int kCaptionIcon = 0x800;  // the "ICON" close-by-double-click zone

// The window system's hit-test codes that the frame answers.
inline constexpr int kHitClient = 1;
inline constexpr int kHitCaption = 2;
inline constexpr int kHitLeft = 10;
inline constexpr int kHitRight = 11;
inline constexpr int kHitTop = 12;
inline constexpr int kHitTopLeft = 13;
inline constexpr int kHitTopRight = 14;
inline constexpr int kHitBottom = 15;
inline constexpr int kHitBottomLeft = 16;
inline constexpr int kHitBottomRight = 17;

// The frame's lengths at 96 dpi; every function below takes the window's
// dpi and scales them (ScaleToDpi), 96 by default.
inline constexpr int kFrameBorder = 3;     // left, right, bottom; top without caption
inline constexpr int kFrameCaption = 20;   // top with the caption bar
inline constexpr int kCaptionBand = 20;    // the drag band, whatever the flags
inline constexpr int kMinTrackWidth = 132;
inline constexpr int kMinTrackHeight = 23;

// Right and bottom are one past the last pixel, as in a window rectangle.
struct FrameRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct FramePoint {
  int x = 0;
  int y = 0;
};

inline bool HasHammer(int flags) { return (flags & FrameHammer) != 0; }

// The client rectangle inside a proposed window rectangle; unchanged with
// FrameNone, which leaves the size to the window's own procedure.
FrameRect FrameClientRect(const FrameRect& window, int flags, int dpi = kDesignDpi);

// How far the client area starts below the window's top edge.
inline int FrameClientTop(int flags, int dpi = kDesignDpi) {
  return ScaleToDpi((flags & FrameNoCaption) != 0 ? kFrameBorder : kFrameCaption, dpi);
}

// The hit-test code at `p`: corners 6 pixels deep, edges 4 (FrameSizable
// only), then the 20-pixel caption band, otherwise the client area.
int FrameHitTestAt(const FrameRect& window, FramePoint p, int flags, int dpi = kDesignDpi);

// What the caption decides about one point.
struct CaptionButtonQuery {
  int flags = 0;
  int icon = 0;              // the "ICON" property
  bool hammerShown = false;  // a hammer bit is set and the window looks active
};

// The caption button under `p`: 15-pixel slots from the right end (close,
// maximize, minimize, then 10 pixels on, the hammer), and the "ICON" zone at
// the left end. The close slot answers 0 without FrameClose.
int CaptionButtonAtPoint(const FrameRect& window, FramePoint p, const CaptionButtonQuery& query,
                         int dpi = kDesignDpi);

// The width the caption buttons take from the right end, for buttons
// `buttonWidth` pixels wide.
int CaptionButtonsWidthFor(int flags, int buttonWidth, int dpi = kDesignDpi);

// Where a caption that scrolls starts: it enters at `right` and moves left by
// `offset`, coming round again once it has left completely. `left` when there
// is no cycle to go round (a window too narrow for any caption).
int ScrolledCaptionLeft(int left, int right, int textWidth, int offset);

// The tracking sizes a window procedure proposed, and those a host asks for
// in "MINX", "MINY", "MAXX" and "MAXY" (0 or less: not asked).
struct TrackingSizes {
  int minWidth = 0;
  int minHeight = 0;
  int maxWidth = 0;
  int maxHeight = 0;
};

// Raises the minimum to 132 x 23 and to the host's minimum, never lowering
// what was proposed; the host's positive maximum replaces the proposed one.
TrackingSizes LimitTracking(const TrackingSizes& proposed, const TrackingSizes& host, int dpi = kDesignDpi);

}  // namespace kx
