// The geometry of the skinned progress bar: block size, fill and the marquee
// walk. Pure arithmetic, so it builds and is tested natively as well.
#pragma once

#include <cstdint>

#include "framework/dpi_scale.h"

namespace kx {

// At 96 dpi; both scale with the bar's dpi (ScaleToDpi).
inline constexpr int kProgressInnerMargin = 2;   // between the client edge and the blocks
inline constexpr int kProgressBlockGap = 2;      // between two blocks
inline constexpr int MarqueeLength = 3;         // blocks lit in marquee mode

struct BlockSize {
  int width = 0;
  int height = 0;
};

// Height: the client height less both margins; width: 0.7 of that, halves to
// even. Never negative: a bar too low for a block gets an empty one, and the
// pitch stays positive so the block walks always end.
BlockSize ProgressBlockSize(int clientHeight, int dpi = kDesignDpi);

// The margin between the client edge and the blocks at `dpi`.
inline int ProgressInnerMargin(int dpi = kDesignDpi) { return ScaleToDpi(kProgressInnerMargin, dpi); }

// The frame band's one-pixel outline lies outside the client area; its white
// inside lies over the client area's margins, which the client paint leaves.
inline constexpr int kProgressOutlineWidth = 1;

// The band, from the window's edge: the outline and the margin at `dpi`, so
// that no column of the margin is left unpainted (3 pixels at 96 dpi).
inline int ProgressBandWidth(int dpi = kDesignDpi) { return kProgressOutlineWidth + ProgressInnerMargin(dpi); }

// The distance from one block to the next.
inline int ProgressPitch(const BlockSize& block, int dpi = kDesignDpi) {
  return block.width + ScaleToDpi(kProgressBlockGap, dpi);
}

// The first row of the block's lower colour: (top + bottom) x 0.55, truncated
// toward zero.
int BlockSplitRow(int top, int bottom);

// The share of the bar to fill: 1 for an empty range, else the position's
// place in the range, clamped to 0..1.
double ProgressFraction(int low, int high, int position);

// The filled width in pixels: innerWidth x fraction, halves to even.
int ProgressFilled(int innerWidth, double fraction);

// The number of block slots a width starts (a cut last one included).
int ProgressSlots(int width, int pitch);

// Marquee mode: index of the first lit block and the direction of travel.
struct MarqueeWalk {
  std::int16_t pos = 0;
  std::int16_t step = 1;
};

// Turns the walk at the ends of `slots` slots: below 0 it goes to 1, past
// slots - 3 to slots - 4, and the direction reverses.
void TurnMarquee(MarqueeWalk& walk, int slots);

}  // namespace kx
