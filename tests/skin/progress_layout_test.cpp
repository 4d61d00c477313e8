/*
 * Pins the progress bar's layout arithmetic with tables of inputs and expected results. The tables
 * cover block size from client height and dpi, margin, band and pitch scaling, the split row, fill
 * fraction and filled length, slot counts and the marquee turning at its ends. Each row is checked
 * in a loop that streams its input, so a failing row names itself.
 */
#include "skin/controls/progress_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace kx {
namespace {

TEST(ProgressLayoutTest, BlockSizeTakesHalvesToTheEvenNeighbour) {
  struct Row {
    int clientHeight, width, height;
  };
  const Row rows[] = {
      {24, 14, 20}, {21, 12, 17},  // 11.9 to 12
      {9, 4, 5},                   // 3.5 to 4
      {19, 10, 15},                // 10.5 to 10
      {29, 18, 25},                // 17.5 to 18
      {4, 0, 0},   {0, 0, 0},      // no room: an empty block, never a negative one
  };
  for (const Row& r : rows) {
    const BlockSize size = ProgressBlockSize(r.clientHeight);
    EXPECT_EQ(size.width, r.width) << r.clientHeight;
    EXPECT_EQ(size.height, r.height) << r.clientHeight;
    // The pitch stays at least 2 even for the empty blocks of the last two rows.
    EXPECT_GE(ProgressPitch(size), 2);
  }
}

// The main window's 17-pixel bar at 144 and 192 dpi (26 and 34 pixels high):
// the 2-pixel margin and gap of the design become 3 and 4.
TEST(ProgressLayoutTest, MarginAndGapScaleWithTheDpi) {
  struct Row {
    int dpi, clientHeight, margin, band, width, height, pitch;
  };
  // The band: the one-pixel outline and the whole margin inside it.
  const Row rows[] = {{96, 17, 2, 3, 9, 13, 11}, {120, 21, 3, 4, 10, 15, 13}, {144, 26, 3, 4, 14, 20, 17},
                      {192, 34, 4, 5, 18, 26, 22}};
  for (const Row& r : rows) {
    EXPECT_EQ(ProgressInnerMargin(r.dpi), r.margin) << r.dpi;
    EXPECT_EQ(ProgressBandWidth(r.dpi), r.band) << r.dpi;
    const BlockSize size = ProgressBlockSize(r.clientHeight, r.dpi);
    EXPECT_EQ(size.width, r.width) << r.dpi;
    EXPECT_EQ(size.height, r.height) << r.dpi;
    EXPECT_EQ(ProgressPitch(size, r.dpi), r.pitch) << r.dpi;
  }
}

TEST(ProgressLayoutTest, SplitRowTruncates) {
  EXPECT_EQ(BlockSplitRow(0, 20), 11);
  EXPECT_EQ(BlockSplitRow(0, 17), 9);  // 9.35
  EXPECT_EQ(BlockSplitRow(0, 0), 0);
  EXPECT_EQ(BlockSplitRow(2, 22), 13);  // 13.2
}

TEST(ProgressLayoutTest, FractionAndFill) {
  EXPECT_DOUBLE_EQ(ProgressFraction(0, 100, 50), 0.5);
  EXPECT_DOUBLE_EQ(ProgressFraction(5, 5, 0), 1.0);   // empty range: full
  EXPECT_DOUBLE_EQ(ProgressFraction(0, 100, -3), 0.0);
  EXPECT_DOUBLE_EQ(ProgressFraction(0, 100, 300), 1.0);
  // A reversed range still gives a sensible fraction: (25 - 100) / (0 - 100) is 0.75.
  EXPECT_DOUBLE_EQ(ProgressFraction(100, 0, 25), 0.75);
  EXPECT_EQ(ProgressFilled(100, 0.5), 50);
  EXPECT_EQ(ProgressFilled(100, 0.025), 2);  // 2.5 to the even 2
  EXPECT_EQ(ProgressFilled(100, 0.035), 4);  // 3.5 to 4
}

TEST(ProgressLayoutTest, SlotsCountACutLastSlot) {
  // 50 / 16 is 3.125, so the cut fourth slot still counts, while 48 / 16 leaves nothing past 3.
  EXPECT_EQ(ProgressSlots(50, 16), 4);
  EXPECT_EQ(ProgressSlots(48, 16), 3);
  EXPECT_EQ(ProgressSlots(160, 16), 10);
  EXPECT_EQ(ProgressSlots(0, 16), 0);
  EXPECT_EQ(ProgressSlots(-1, 16), 0);
}

TEST(ProgressLayoutTest, MarqueeTurnsAtBothEnds) {
  struct Row {
    int pos, step, slots, turnedPos, turnedStep;
  };
  // Pos 8 stepping 1 in 10 slots comes back to 6 stepping -1, and pos -1 stepping left comes to 1
  // stepping right. Positions 0, 3 and 7 keep their walk unchanged.
  const Row rows[] = {
      {0, 1, 10, 0, 1},  {7, 1, 10, 7, 1},  {8, 1, 10, 6, -1},
      {-1, -1, 10, 1, 1}, {3, -1, 10, 3, -1},
  };
  for (const Row& r : rows) {
    MarqueeWalk walk{static_cast<std::int16_t>(r.pos), static_cast<std::int16_t>(r.step)};
    TurnMarquee(walk, r.slots);
    EXPECT_EQ(walk.pos, r.turnedPos) << r.pos;
    EXPECT_EQ(walk.step, r.turnedStep) << r.pos;
  }
}

}  // namespace
}  // namespace kx
