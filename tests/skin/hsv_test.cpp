/*
 * Fixes the HSV conversions to exact numbers. ColorToHSV gives hue in degrees and saturation and
 * value in 0 to 1, with hue -1 for black and no result for other greys; ColorFromHSV truncates
 * each channel. AdjustBrightness converts there and back, so its results carry both rules.
 */
#include "skin/draw/hsv.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/skin/color_text.h"

namespace kx {
namespace {

using test::ColorText;
using test::Hex;

constexpr double kTolerance = 1e-12;

struct ToHsvCase {
  int red, green, blue;
  double hue, saturation, value;
};

TEST(ColorToHSVTest, HueSaturationValue) {
  // Worked case 200, 100, 50: max 200, min 50, difference 150, so saturation is 150 / 200 = 0.75,
  // and red being largest gives hue 60 x (100 - 50) / 150 = 20.
  const ToHsvCase cases[] = {
      {255, 0, 0, 0, 1, 1},
      {0, 255, 0, 120, 1, 1},
      {0, 0, 255, 240, 1, 1},
      {200, 100, 50, 20, 0.75, 200 / 255.0},
      {0, 128, 255, 209.88235294117646, 1, 1},
      {255, 0, 128, 329.88235294117646, 1, 1},  // negative hue wrapped into range
      {0, 0, 0, -1, 0, 0},                      // black: hue -1, no failure
  };
  for (const ToHsvCase& c : cases) {
    SCOPED_TRACE(ColorText(MakeColor(c.red, c.green, c.blue)));
    const auto hsv = ColorToHSV(c.red, c.green, c.blue);
    ASSERT_TRUE(hsv.has_value());
    EXPECT_NEAR(hsv->hue, c.hue, kTolerance);
    EXPECT_NEAR(hsv->saturation, c.saturation, kTolerance);
    EXPECT_NEAR(hsv->value, c.value, kTolerance);
  }
}

// Equal channels other than all zero give no result at all, where black instead gives hue -1.
TEST(ColorToHSVTest, GreysOtherThanBlackHaveNoHue) {
  EXPECT_FALSE(ColorToHSV(1, 1, 1).has_value());
  EXPECT_FALSE(ColorToHSV(128, 128, 128).has_value());
  EXPECT_FALSE(ColorToHSV(255, 255, 255).has_value());
}

struct FromHsvCase {
  double hue, saturation, value;
  int red, green, blue;
};

// Worked case hue 30: the rising channel is 255 x 30 / 60 = 127.5, truncated to 127.
TEST(ColorFromHSVTest, EverySectorTruncated) {
  const FromHsvCase cases[] = {
      {0, 1, 1, 255, 0, 0},     {30, 1, 1, 255, 127, 0},  {60, 1, 1, 255, 255, 0},
      {90, 1, 1, 127, 255, 0},  {150, 1, 1, 0, 255, 127}, {210, 1, 1, 0, 127, 255},
      {270, 1, 1, 127, 0, 255}, {330, 1, 1, 255, 0, 127},
      // Outside the six sectors the last formula applies.
      {360, 1, 1, 255, 0, 255}, {-60, 1, 1, 255, 0, 255},
      // No saturation: a grey of value x 255, truncated, whatever the hue.
      {-1, 0, 0.5, 127, 127, 127}, {123, 0, 0.999, 254, 254, 254},
  };
  for (const FromHsvCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "hue " << c.hue << " s " << c.saturation << " v " << c.value);
    const Rgb rgb = ColorFromHSV(c.hue, c.saturation, c.value);
    EXPECT_EQ(rgb.red, c.red);
    EXPECT_EQ(rgb.green, c.green);
    EXPECT_EQ(rgb.blue, c.blue);
  }
}

struct RoundTripCase {
  Color input;
  Color expected;
};

// Truncation, not rounding, brings a channel that comes back as 16.9999...
// down to 16: the round trip is not lossless.
TEST(HsvRoundTripTest, TruncationCanLoseOneStep) {
  // Only colours that convert are listed; a grey other than black would stop at the assertion
  // below.
  const RoundTripCase cases[] = {
      {Hex(0x123456), Hex(0x113456)}, {Hex(0xA5C3EF), Hex(0xA4C3EF)},
      {Hex(0x0065FD), Hex(0x0064FD)}, {Hex(0xACA899), Hex(0xACA899)},
      {Hex(0x84C874), Hex(0x84C874)}, {Hex(0x6B82EF), Hex(0x6B82EF)},
      {Hex(0x000000), Hex(0x000000)},
  };
  for (const RoundTripCase& c : cases) {
    const auto hsv = ColorToHSV(RedOf(c.input), GreenOf(c.input), BlueOf(c.input));
    ASSERT_TRUE(hsv.has_value()) << ColorText(c.input);
    const Rgb rgb = ColorFromHSV(hsv->hue, hsv->saturation, hsv->value);
    EXPECT_EQ(ColorText(MakeColor(rgb.red, rgb.green, rgb.blue)), ColorText(c.expected))
        << "from " << ColorText(c.input);
  }
}

struct BrightnessCase {
  Color input;
  int amount;
  Color expected;
};

// Lets gtest name a failing parameter by its colour and amount.
void PrintTo(const BrightnessCase& c, std::ostream* os) {
  *os << ColorText(c.input) << " by " << c.amount;
}

class AdjustBrightnessTest : public testing::TestWithParam<BrightnessCase> {};

TEST_P(AdjustBrightnessTest, MovesTheHsvValue) {
  const BrightnessCase& c = GetParam();
  EXPECT_EQ(ColorText(AdjustBrightness(c.input, c.amount)), ColorText(c.expected))
      << ColorText(c.input) << " by " << c.amount;
}

// Worked case 0xC86432 by +30: the value 200 / 255 becomes 230 / 255 while hue and saturation
// stay, so green goes 100 x 230 / 200 = 115 (0x73) and blue 57.5, truncated to 57 (0x39). At +300
// the value is clamped at 1: 255, 127.5 and 63.75 truncate to 0xFF7F3F.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdjustBrightnessTest,
    testing::Values(
        // Greys other than black fail the conversion and come back unchanged.
        BrightnessCase{Hex(0x808080), -30, Hex(0x808080)},
        BrightnessCase{Hex(0xFFFFFF), -30, Hex(0xFFFFFF)},
        // Black converts: its value moves and is clamped at 0 and 1.
        BrightnessCase{Hex(0x000000), -30, Hex(0x000000)},
        BrightnessCase{Hex(0x000000), 30, Hex(0x1E1E1E)},
        BrightnessCase{Hex(0x000000), 300, Hex(0xFFFFFF)},
        BrightnessCase{Hex(0xFF0000), -30, Hex(0xE10000)},
        BrightnessCase{Hex(0xFF0000), 30, Hex(0xFF0000)},
        BrightnessCase{Hex(0xC86432), 30, Hex(0xE67339)},
        BrightnessCase{Hex(0xC86432), -30, Hex(0xAA552A)},
        BrightnessCase{Hex(0xC86432), -300, Hex(0x000000)},
        BrightnessCase{Hex(0xC86432), 300, Hex(0xFF7F3F)},
        BrightnessCase{Hex(0x0080FF), -30, Hex(0x0070E1)},
        BrightnessCase{Hex(0x0065FD), -20, Hex(0x005DE9)},
        // Even no change goes through the truncating conversion.
        BrightnessCase{Hex(0x123456), 0, Hex(0x113456)}));

}  // namespace
}  // namespace kx
