#include "skin/draw/gradient_fill.h"

#include <gtest/gtest.h>

#include <vector>

#include "skin/draw/system_color.h"
#include "tests/skin/color_text.h"
#include "tests/skin/memory_canvas.h"

namespace kx {
namespace {

using test::ColorText;
using test::Hex;
using test::MemoryCanvas;

constexpr Color kBackground = Hex(0xFF00FF);
constexpr Color kBlack = Hex(0x000000);
constexpr Color kWhite = Hex(0xFFFFFF);

struct ColorRun {
  Color color;
  int length;
};

// The row as runs of equal colour, left to right.
std::vector<ColorRun> RowRuns(const MemoryCanvas& canvas, int y) {
  std::vector<ColorRun> runs;
  for (int x = 0; x < canvas.width(); ++x) {
    const Color c = canvas.Pixel(x, y);
    if (runs.empty() || runs.back().color != c) {
      runs.push_back({c, 1});
    } else {
      ++runs.back().length;
    }
  }
  return runs;
}

TEST(GradientFillTest, BlackToWhiteWithoutStepsUses255Bands) {
  MemoryCanvas canvas(255, 2, kBackground);
  GradientFill(canvas.dc(), RECT{0, 0, 255, 2}, kGradientFromLeft, kBlack, kWhite, 0);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 255; ++x) {
      ASSERT_EQ(ColorText(canvas.Pixel(x, y)), ColorText(MakeColor(x, x, x))) << x << "," << y;
    }
  }
}

TEST(GradientFillTest, WhiteToBlackWithoutStepsUses40Bands) {
  MemoryCanvas canvas(400, 1, kBackground);
  GradientFill(canvas.dc(), RECT{0, 0, 400, 1}, kGradientFromLeft, kWhite, kBlack, 0);
  const auto runs = RowRuns(canvas, 0);
  ASSERT_EQ(runs.size(), 40u);
  for (const ColorRun& run : runs) EXPECT_EQ(run.length, 10);
  EXPECT_EQ(ColorText(runs[0].color), "#FFFFFF");
  EXPECT_EQ(ColorText(runs[1].color), "#F8F8F8");   // 248.625
  EXPECT_EQ(ColorText(runs[39].color), "#060606");  // 6.375
}

struct DirectionCase {
  int direction;
  bool alongY;       // bands follow the row rather than the column
  Color bands[4];    // from the left or top edge on
};

class GradientDirectionTest : public testing::TestWithParam<DirectionCase> {};

// Black to white in 4 steps over the 8 x 8 rectangle 1,1,9,9 of a 10 x 10
// canvas: bands two pixels wide, and the frame around it untouched.
TEST_P(GradientDirectionTest, BandsRunFromTheFirstColoursEdge) {
  const DirectionCase& c = GetParam();
  MemoryCanvas canvas(10, 10, kBackground);
  GradientFill(canvas.dc(), RECT{1, 1, 9, 9}, c.direction, kBlack, kWhite, 4);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 1 && x < 9 && y >= 1 && y < 9;
      const int band = ((c.alongY ? y : x) - 1) / 2;
      const Color expected = inside ? c.bands[band] : kBackground;
      ASSERT_EQ(ColorText(canvas.Pixel(x, y)), ColorText(expected)) << x << "," << y;
    }
  }
}

constexpr Color kUp[4] = {Hex(0x000000), Hex(0x3F3F3F), Hex(0x7F7F7F), Hex(0xBFBFBF)};
constexpr Color kDown[4] = {Hex(0xFFFFFF), Hex(0xBFBFBF), Hex(0x7F7F7F), Hex(0x3F3F3F)};

INSTANTIATE_TEST_SUITE_P(
    Directions, GradientDirectionTest,
    testing::Values(DirectionCase{kGradientFromLeft, false, {kUp[0], kUp[1], kUp[2], kUp[3]}},
                    DirectionCase{kGradientFromTop, true, {kUp[0], kUp[1], kUp[2], kUp[3]}},
                    // Exchanged colours: the first one ends up at the far edge.
                    DirectionCase{kGradientFromRight, false,
                                  {kDown[0], kDown[1], kDown[2], kDown[3]}},
                    DirectionCase{kGradientFromBottom, true,
                                  {kDown[0], kDown[1], kDown[2], kDown[3]}}));

TEST(GradientFillTest, ExchangedColoursChooseTheStepCountToo) {
  // From the right, black to white is white to black: a negative distance,
  // so 40 bands rather than 255.
  MemoryCanvas canvas(400, 1, kBackground);
  GradientFill(canvas.dc(), RECT{0, 0, 400, 1}, kGradientFromRight, kBlack, kWhite, 0);
  EXPECT_EQ(RowRuns(canvas, 0).size(), 40u);
}

TEST(GradientFillTest, UnknownDirectionsDrawNothing) {
  for (int direction : {4, -1, 100}) {
    MemoryCanvas canvas(6, 6, kBackground);
    GradientFill(canvas.dc(), RECT{0, 0, 6, 6}, direction, kBlack, kWhite, 3);
    EXPECT_EQ(canvas.Differences({}, "", {}), "") << direction;
  }
}

TEST(GradientFillTest, CatchUpBandFillsTheLastColumnOnly) {
  // 26 columns in 6 steps leave the position just short of 26: the seventh
  // band (the second colour) fills column 25 and must not spill past it.
  MemoryCanvas canvas(30, 1, kBackground);
  GradientFill(canvas.dc(), RECT{0, 0, 26, 1}, kGradientFromLeft, kBlack, kWhite, 6);
  EXPECT_EQ(ColorText(canvas.Pixel(24, 0)), "#D4D4D4");  // band 5: 212.5
  EXPECT_EQ(ColorText(canvas.Pixel(25, 0)), "#FFFFFF");
  for (int x = 26; x < 30; ++x) EXPECT_EQ(canvas.Pixel(x, 0), kBackground) << x;
}

TEST(GradientFillTest, ResolvesSystemColoursFirst) {
  MemoryCanvas canvas(4, 4, kBackground);
  const Color face = SystemColor(COLOR_BTNFACE);
  GradientFill(canvas.dc(), RECT{0, 0, 4, 4}, kGradientFromTop, face, face, 2);
  EXPECT_EQ(canvas.Pixel(1, 1), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(canvas.Pixel(3, 3), ::GetSysColor(COLOR_BTNFACE));
}

}  // namespace
}  // namespace kx
