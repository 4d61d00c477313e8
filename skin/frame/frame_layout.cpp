/*
 * Computes the skinned frame's geometry from plain rectangles, points, flag words and a dpi. Every
 * design length is scaled with ScaleToDpi before it is compared, so callers pass screen
 * coordinates and the window's dpi. The functions share no state. Hit testing tries the sizing
 * zones before the caption band, and the caption buttons are laid out leftwards from the right
 * border: close, maximize, minimize, a gap, then the hammer.
 */
#include "skin/frame/frame_layout.h"

#include <algorithm>
#include <cstdlib>

namespace kx {
namespace {

constexpr int kCornerZone = 6;
constexpr int kEdgeZone = 4;
constexpr int kButtonSlot = 15;
constexpr int kSeparatorGap = 10;  // between the window buttons and the hammer
constexpr int kButtonBandTop = 3;  // the buttons answer strictly between these rows
constexpr int kButtonBandBottom = 17;
constexpr int kIconZoneLeft = 2;   // and the "ICON" zone strictly between these columns
constexpr int kIconZoneRight = 22;

// Distances are absolute, so a point just outside the rectangle also counts as near that edge.
// Corners are tested before edges, so at 96 dpi a point 3 pixels from the left and 5 from the top
// answers kHitTopLeft, not kHitLeft.
int SizingZoneAt(const FrameRect& w, FramePoint p, int dpi) {
  const int corner = ScaleToDpi(kCornerZone, dpi);
  const int edge = ScaleToDpi(kEdgeZone, dpi);
  const int dl = std::abs(p.x - w.left);
  const int dr = std::abs(p.x - w.right);
  const int dt = std::abs(p.y - w.top);
  const int db = std::abs(p.y - w.bottom);
  if (dl < corner && dt < corner) return kHitTopLeft;
  if (dl < corner && db < corner) return kHitBottomLeft;
  if (dr < corner && dt < corner) return kHitTopRight;
  if (dr < corner && db < corner) return kHitBottomRight;
  if (dl < edge) return kHitLeft;
  if (dr < edge) return kHitRight;
  if (dt < edge) return kHitTop;
  if (db < edge) return kHitBottom;
  return kHitClient;
}

// A slot whose right end is x0 covers the `slot` columns before it.
bool InSlot(int x0, int x, int slot) { return x0 - slot - 1 < x && x < x0; }

}  // namespace

FrameRect FrameClientRect(const FrameRect& window, int flags, int dpi) {
  if ((flags & FrameNone) != 0) return window;
  const int border = ScaleToDpi(kFrameBorder, dpi);
  return FrameRect{window.left + border, window.top + FrameClientTop(flags, dpi), window.right - border,
                   window.bottom - border};
}

int FrameHitTestAt(const FrameRect& window, FramePoint p, int flags, int dpi) {
  int result = kHitClient;
  if ((flags & FrameSizable) != 0) result = SizingZoneAt(window, p, dpi);
  // The caption band is checked only when no sizing zone matched, whatever the caption flags. So
  // on a sizable window a point 2 pixels below the top answers kHitTop.
  if (result == kHitClient && std::abs(p.y - window.top) < ScaleToDpi(kCaptionBand, dpi)) result = kHitCaption;
  return result;
}

int CaptionButtonAtPoint(const FrameRect& window, FramePoint p, const CaptionButtonQuery& query, int dpi) {
  const auto s = [dpi](int design) { return ScaleToDpi(design, dpi); };
  if (!(window.top + s(kButtonBandTop) < p.y && p.y < window.top + s(kButtonBandBottom))) {
    return kCaptionNone;
  }
  const int f = query.flags;
  const int slot = s(kButtonSlot);
  int result = kCaptionNone;
  int x0 = window.right - s(kFrameBorder);
  // Worked at 96 dpi with right 500: close covers columns 482 to 496, maximize 467 to 481,
  // minimize 452 to 466, and after the 10-pixel gap the hammer covers 427 to 441. FrameClose and
  // kCaptionClose share a bit, so the mask answers kCaptionClose or 0.
  if (InSlot(x0, p.x, slot)) result = f & kCaptionClose;
  x0 -= slot;
  if ((f & FrameMaximize) != 0) {
    if (InSlot(x0, p.x, slot)) result = kCaptionMaximize;
    x0 -= slot;
  }
  if ((f & FrameMinimize) != 0) {
    if (InSlot(x0, p.x, slot)) result = kCaptionMinimize;
    x0 -= slot;
  }
  x0 -= s(kSeparatorGap);
  if (query.hammerShown && InSlot(x0, p.x, slot)) result = kCaptionHammer;
  // This is tested last, so the icon zone overrides any slot answer.
  if ((f & FrameClose) != 0 && query.icon > 0 && window.left + s(kIconZoneLeft) < p.x &&
      p.x < window.left + s(kIconZoneRight)) {
    result = kCaptionIcon;
  }
  return result;
}

int CaptionButtonsWidthFor(int flags, int buttonWidth, int dpi) {
  const int slot = buttonWidth + ScaleToDpi(3, dpi);
  int width = slot;  // the close button is always there
  if ((flags & FrameMinimize) != 0) width += slot;
  if ((flags & FrameMaximize) != 0) width += slot;
  width += ScaleToDpi(kSeparatorGap, dpi);
  // Example, buttonWidth 16 at 96 dpi with all three buttons and a hammer: the slot is 19, so the
  // width is 57 + 10 + 19 + 6 = 92.
  if (HasHammer(flags)) width += slot + ScaleToDpi(6, dpi);
  return width;
}

int ScrolledCaptionLeft(int left, int right, int textWidth, int offset) {
  const int cycle = right + textWidth;
  if (cycle <= 0) return left;
  // With right 200, text 100 and offset 250, the cycle is 300 and the text starts at -50. Offset
  // 320 wraps to 20 and starts it at 180.
  return right - offset % cycle;
}

TrackingSizes LimitTracking(const TrackingSizes& proposed, const TrackingSizes& host, int dpi) {
  TrackingSizes result = proposed;
  result.minWidth = std::max({proposed.minWidth, ScaleToDpi(kMinTrackWidth, dpi), host.minWidth});
  result.minHeight = std::max({proposed.minHeight, ScaleToDpi(kMinTrackHeight, dpi), host.minHeight});
  if (host.maxWidth > 0) result.maxWidth = host.maxWidth;
  if (host.maxHeight > 0) result.maxHeight = host.maxHeight;
  return result;
}

}  // namespace kx
