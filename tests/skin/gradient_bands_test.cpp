#include "skin/draw/gradient_bands.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/skin/color_text.h"

namespace kx {
namespace {

using test::Hex;

struct StepCase {
  Color from, to;
  int steps, expected;
};

TEST(GradientStepCountTest, FallsBackToDistanceThenForty) {
  const StepCase cases[] = {
      {Hex(0x000000), Hex(0xFFFFFF), 7, 7},
      {Hex(0x000000), Hex(0xFFFFFF), 0, 255},
      {Hex(0x000000), Hex(0xFFFFFF), -3, 255},
      {Hex(0x102030), Hex(0x205040), 0, 16},
      {Hex(0xFFFFFF), Hex(0x000000), 0, 40},  // smallest difference negative
      {Hex(0x808080), Hex(0x808080), 0, 40},  // zero
  };
  for (const StepCase& c : cases) {
    EXPECT_EQ(GradientStepCount(c.from, c.to, c.steps), c.expected) << c.steps;
  }
}

bool Contiguous(const std::vector<GradientBand>& bands, int begin, int end) {
  int next = begin;
  for (const GradientBand& band : bands) {
    if (band.begin != next || band.end <= band.begin) return false;
    next = band.end;
  }
  return next == end;
}

TEST(GradientBandsTest, OnePixelBandsWhenStepsMatchTheWidth) {
  const auto bands = GradientBands(0, 255, 255);
  ASSERT_EQ(bands.size(), 255u);
  for (int i = 0; i < 255; ++i) {
    EXPECT_EQ(bands[i].begin, i);
    EXPECT_EQ(bands[i].end, i + 1);
    EXPECT_EQ(bands[i].index, i);
  }
}

TEST(GradientBandsTest, EqualBandsFromAnOffset) {
  const auto bands = GradientBands(5, 405, 40);
  ASSERT_EQ(bands.size(), 40u);
  EXPECT_TRUE(Contiguous(bands, 5, 405));
  for (const GradientBand& band : bands) EXPECT_EQ(band.end - band.begin, 10);
}

TEST(GradientBandsTest, FractionalWidthsTruncateEachEdge) {
  // Band width 10/3: positions 0, 3.33, 6.67, 10.
  const auto bands = GradientBands(0, 10, 3);
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0].end, 3);
  EXPECT_EQ(bands[1].end, 6);
  EXPECT_EQ(bands[2].end, 10);
  EXPECT_TRUE(Contiguous(bands, 0, 10));
}

TEST(GradientBandsTest, CatchUpBandCoversTheLastColumnAndStopsAtTheEdge) {
  // 26/6 added six times stays just short of 26: a seventh band with index 6
  // paints column 25, which would otherwise stay bare, and no further.
  const auto bands = GradientBands(0, 26, 6);
  ASSERT_EQ(bands.size(), 7u);
  EXPECT_TRUE(Contiguous(bands, 0, 26));
  EXPECT_EQ(bands.back().begin, 25);
  EXPECT_EQ(bands.back().index, 6);
}

TEST(GradientBandsTest, MoreStepsThanPixelsLeaveOutEmptyBands) {
  // 1/6 per step: only the catch-up band reaches a whole pixel.
  const auto bands = GradientBands(0, 1, 6);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].begin, 0);
  EXPECT_EQ(bands[0].end, 1);
  EXPECT_EQ(bands[0].index, 6);
}

TEST(GradientBandsTest, EmptyOrInvertedRangeHasNoBands) {
  EXPECT_TRUE(GradientBands(10, 10, 5).empty());
  EXPECT_TRUE(GradientBands(10, 4, 5).empty());
}

TEST(GradientBandsTest, TinyBandsAtLargeCoordinatesStillEnd) {
  // A band width of 5e-8 is under half a step of a double near 1e9, so the
  // position never moves: only the step count ends the walk.
  const auto bands = GradientBands(1000000000, 1000000001, 20000000);
  EXPECT_TRUE(bands.empty());
}

}  // namespace
}  // namespace kx
