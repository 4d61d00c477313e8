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

int SizingZoneAt(const FrameRect& w, FramePoint p) {
  const int dl = std::abs(p.x - w.left);
  const int dr = std::abs(p.x - w.right);
  const int dt = std::abs(p.y - w.top);
  const int db = std::abs(p.y - w.bottom);
  if (dl < kCornerZone && dt < kCornerZone) return kHitTopLeft;
  if (dl < kCornerZone && db < kCornerZone) return kHitBottomLeft;
  if (dr < kCornerZone && dt < kCornerZone) return kHitTopRight;
  if (dr < kCornerZone && db < kCornerZone) return kHitBottomRight;
  if (dl < kEdgeZone) return kHitLeft;
  if (dr < kEdgeZone) return kHitRight;
  if (dt < kEdgeZone) return kHitTop;
  if (db < kEdgeZone) return kHitBottom;
  return kHitClient;
}

// A slot whose right end is x0 covers the 15 columns before it.
bool InSlot(int x0, int x) { return x0 - kButtonSlot - 1 < x && x < x0; }

}  // namespace

FrameRect FrameClientRect(const FrameRect& window, int flags) {
  if ((flags & FrameNone) != 0) return window;
  return FrameRect{window.left + kFrameBorder, window.top + FrameClientTop(flags),
                   window.right - kFrameBorder, window.bottom - kFrameBorder};
}

int FrameHitTestAt(const FrameRect& window, FramePoint p, int flags) {
  int result = kHitClient;
  if ((flags & FrameSizable) != 0) result = SizingZoneAt(window, p);
  if (result == kHitClient && std::abs(p.y - window.top) < kCaptionBand) result = kHitCaption;
  return result;
}

int CaptionButtonAtPoint(const FrameRect& window, FramePoint p, const CaptionButtonQuery& query) {
  if (!(window.top + kButtonBandTop < p.y && p.y < window.top + kButtonBandBottom)) {
    return kCaptionNone;
  }
  const int f = query.flags;
  int result = kCaptionNone;
  int x0 = window.right - kFrameBorder;
  if (InSlot(x0, p.x)) result = f & kCaptionClose;
  x0 -= kButtonSlot;
  if ((f & FrameMaximize) != 0) {
    if (InSlot(x0, p.x)) result = kCaptionMaximize;
    x0 -= kButtonSlot;
  }
  if ((f & FrameMinimize) != 0) {
    if (InSlot(x0, p.x)) result = kCaptionMinimize;
    x0 -= kButtonSlot;
  }
  x0 -= kSeparatorGap;
  if (query.hammerShown && InSlot(x0, p.x)) result = kCaptionHammer;
  if ((f & FrameClose) != 0 && query.icon > 0 && window.left + kIconZoneLeft < p.x &&
      p.x < window.left + kIconZoneRight) {
    result = kCaptionIcon;
  }
  return result;
}

int CaptionButtonsWidthFor(int flags, int buttonWidth) {
  const int slot = buttonWidth + 3;
  int width = slot;  // the close button is always there
  if ((flags & FrameMinimize) != 0) width += slot;
  if ((flags & FrameMaximize) != 0) width += slot;
  width += kSeparatorGap;
  if (HasHammer(flags)) width += slot + 6;
  return width;
}

int ScrolledCaptionLeft(int left, int right, int textWidth, int offset) {
  const int cycle = right + textWidth;
  if (cycle <= 0) return left;
  return right - offset % cycle;
}

TrackingSizes LimitTracking(const TrackingSizes& proposed, const TrackingSizes& host) {
  TrackingSizes result = proposed;
  result.minWidth = std::max({proposed.minWidth, kMinTrackWidth, host.minWidth});
  result.minHeight = std::max({proposed.minHeight, kMinTrackHeight, host.minHeight});
  if (host.maxWidth > 0) result.maxWidth = host.maxWidth;
  if (host.maxHeight > 0) result.maxHeight = host.maxHeight;
  return result;
}

}  // namespace kx
