/*
 * Tests the colour helpers: channels packed red lowest like a COLORREF, and system references
 * marked by top byte 0x80. It also covers BlendColor truncating each channel over a number of
 * steps, ColorDistance taking the lowest signed channel difference, and GrayColor rounding a
 * weighted brightness half to even.
 */
#include "skin/draw/skin_color.h"

#include <gtest/gtest.h>

#include <ostream>

#include "skin/draw/skin_palette.h"
#include "tests/skin/color_text.h"

namespace kx {
namespace {

using test::ColorText;
using test::Hex;

TEST(SkinColorTest, ChannelsSitRedLowestLikeColorref) {
  const Color c = MakeColor(0x12, 0x34, 0x56);
  EXPECT_EQ(c, 0x00563412u);
  EXPECT_EQ(RedOf(c), 0x12);
  EXPECT_EQ(GreenOf(c), 0x34);
  EXPECT_EQ(BlueOf(c), 0x56);
  // Hex takes the familiar 0xRRGGBB order and yields the same packed value as MakeColor.
  EXPECT_EQ(Hex(0x123456), c);
}

TEST(SkinColorTest, SystemReferencesCarryTheirIndexUnderTopByte80) {
  EXPECT_EQ(clSkinFaceDisabled, 0x8000000Fu);
  EXPECT_TRUE(IsSystemColor(clSkinFaceDisabled));
  EXPECT_EQ(SystemColorIndex(clSkinFaceDisabled), 15);
  EXPECT_FALSE(IsSystemColor(clSkinBorder));
  EXPECT_FALSE(IsSystemColor(0x01000005u));  // other top bytes are not references
}

struct BlendCase {
  Color from, to;
  int steps, index;
  Color expected;
};

// gtest finds this overload by argument-dependent lookup and uses it to name a failing parameter.
void PrintTo(const BlendCase& c, std::ostream* os) {
  *os << ColorText(c.from) << " to " << ColorText(c.to) << ", " << c.index << " of " << c.steps;
}

class BlendColorTest : public testing::TestWithParam<BlendCase> {};

TEST_P(BlendColorTest, TruncatesEachChannel) {
  const BlendCase& c = GetParam();
  // Comparing the texts makes a failure show both colours readably.
  EXPECT_EQ(ColorText(BlendColor(c.from, c.to, c.steps, c.index)), ColorText(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlendColorTest,
    testing::Values(
        BlendCase{Hex(0x000000), Hex(0xFFFFFF), 4, 0, Hex(0x000000)},
        BlendCase{Hex(0x000000), Hex(0xFFFFFF), 4, 1, Hex(0x3F3F3F)},  // 63.75
        BlendCase{Hex(0x000000), Hex(0xFFFFFF), 4, 2, Hex(0x7F7F7F)},  // 127.5
        BlendCase{Hex(0x000000), Hex(0xFFFFFF), 4, 3, Hex(0xBFBFBF)},  // 191.25
        BlendCase{Hex(0x000000), Hex(0xFFFFFF), 4, 4, Hex(0xFFFFFF)},
        BlendCase{Hex(0xFFFFFF), Hex(0x000000), 4, 1, Hex(0xBFBFBF)},  // 191.25 going down
        // Channels blend apart: red 13.33, green 166.67, blue 85.
        BlendCase{MakeColor(10, 200, 0), MakeColor(20, 100, 255), 3, 1, MakeColor(13, 166, 85)},
        // No steps gives white whatever the colours, instead of a division by zero.
        BlendCase{Hex(0x000000), Hex(0x000000), 0, 1, Hex(0xFFFFFF)},
        BlendCase{Hex(0x123456), Hex(0x654321), 0, 0, Hex(0xFFFFFF)}));

struct DistanceCase {
  Color first, second;
  int expected;
};

TEST(ColorDistanceTest, SmallestSignedChannelDifference) {
  // Each channel is second minus first, and the lowest of the three wins. In the red case, -100
  // beats 50 and 50.
  const DistanceCase cases[] = {
      {Hex(0x000000), Hex(0xFFFFFF), 255},
      {Hex(0xFFFFFF), Hex(0x000000), -255},
      {MakeColor(10, 20, 30), MakeColor(50, 25, 100), 5},    // green
      {MakeColor(0, 0, 0), MakeColor(200, 100, 7), 7},       // blue
      {MakeColor(100, 0, 0), MakeColor(0, 50, 50), -100},    // red
      {Hex(0x808080), Hex(0x808080), 0},
  };
  for (const DistanceCase& c : cases) {
    EXPECT_EQ(ColorDistance(c.first, c.second), c.expected)
        << ColorText(c.first) << " to " << ColorText(c.second);
  }
}

struct GrayCase {
  Color input;
  int grey;
};

TEST(GrayColorTest, WeightedBrightnessRoundedHalfToEven) {
  // The worked numbers follow weights 0.299, 0.587 and 0.114. For example, 0x20 * 0.587 + 0x5E *
  // 0.114 is 18.784 + 10.716 = 29.5.
  const GrayCase cases[] = {
      {Hex(0xFF0000), 0x4C},            // 76.245
      {Hex(0x00FF00), 150},             // 149.685
      {Hex(0x0000FF), 29},              // 29.07
      {Hex(0xFFFFFF), 255},
      {Hex(0x000000), 0},
      {MakeColor(0, 0x20, 0x5E), 30},   // 29.5: up to the even 30
      {MakeColor(0, 0x54, 0x1C), 52},   // 52.5: down to the even 52
      {MakeColor(0, 0x26, 0xDD), 48},   // 47.5
      {MakeColor(0, 0x5A, 0x9B), 70},   // 70.5
  };
  for (const GrayCase& c : cases) {
    EXPECT_EQ(ColorText(GrayColor(c.input)), ColorText(MakeColor(c.grey, c.grey, c.grey)))
        << "of " << ColorText(c.input);
  }
}

}  // namespace
}  // namespace kx
