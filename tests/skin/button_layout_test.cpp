// The buttons' arithmetic: skin class by button type, font size from the
// host's hundredths, caption alignment, image placement.
#include "skin/controls/button_layout.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kx {
namespace {

TEST(ButtonLayoutTest, TheButtonTypeChoosesTheSkinClass) {
  using K = TButtonSkin;
  const K expected[16] = {K::Button,   K::Button,   K::CheckBox, K::CheckBox,
                          K::RadioBtn, K::CheckBox, K::CheckBox, K::None,
                          K::None,     K::RadioBtn, K::None,     K::None,
                          K::None,     K::None,     K::None,     K::None};
  for (std::uint32_t type = 0; type < 16; ++type) {
    EXPECT_EQ(ButtonSkinOfStyle(type), expected[type]) << type;
    // Only the type field counts: window styles and other button styles
    // around it change nothing.
    EXPECT_EQ(ButtonSkinOfStyle(0x50010000u | 0x0F00u | type), expected[type]) << type;
  }
}

TEST(ButtonLayoutTest, FontSizeIsTheNearestPointWithHalvesToEven) {
  const struct {
    int hundredths;
    int points;
  } rows[] = {{850, 8},   {950, 10},  {1050, 10}, {1150, 12}, {1049, 10}, {1051, 11},
              {800, 8},   {1000, 10}, {150, 2},   {250, 2},   {49, 0},    {1299, 13}};
  for (const auto& r : rows) EXPECT_EQ(FontPointsFromHundredths(r.hundredths), r.points) << r.hundredths;
}

TEST(ButtonLayoutTest, TheCaptionIsCentredUnlessAMarginPlacesTheImage) {
  const struct {
    int align;
    int margin;
    int alignment;
  } rows[] = {{0, 0, kCaptionCenter},  {2, 0, kCaptionCenter},  {1, 10, kCaptionCenter},
              {2, 10, kCaptionRight},  {0, 10, kCaptionLeft},   {3, 10, kCaptionLeft},
              {-1, 10, kCaptionLeft},  {2, -5, kCaptionCenter}, {0, 1, kCaptionLeft}};
  for (const auto& r : rows)
    EXPECT_EQ(CaptionAlignment(r.align, r.margin), r.alignment) << r.align << " " << r.margin;
}

struct GlyphCase {
  const char* name;
  GlyphInput in;
  GlyphPlacement out;
};

class PlaceGlyphTest : public testing::TestWithParam<GlyphCase> {};

TEST_P(PlaceGlyphTest, FollowsAlignmentAndMargin) {
  const GlyphPlacement got = PlaceGlyph(GetParam().in);
  const GlyphPlacement& want = GetParam().out;
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.textLeftCut, want.textLeftCut);
  EXPECT_EQ(got.textRightCut, want.textRightCut);
}

// A 101 x 31 button, a 16 x 15 image, a 41-pixel caption: odd sums, so
// every halving truncates.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceGlyphTest,
    testing::Values(
        // Right of the centred caption: (t + W - w) / 2 = (41 + 101 - 16) / 2.
        GlyphCase{"RightCentred", {101, 31, 16, 15, 41, 2, 0}, {63, 8, 0, 16}},
        // Its left edge at W - 10; the caption area loses w + 20 at the right.
        GlyphCase{"RightByMargin", {101, 31, 16, 15, 41, 2, 10}, {91, 8, 0, 36}},
        // Left of the centred caption: (W - t - w) / 2 = (101 - 41 - 16) / 2.
        GlyphCase{"LeftCentred", {101, 31, 16, 15, 41, 0, 0}, {22, 8, 16, 0}},
        GlyphCase{"LeftByMargin", {101, 31, 16, 15, 41, 0, 7}, {7, 8, 36, 0}},
        GlyphCase{"CentreAlignByMargin", {101, 31, 16, 15, 41, 1, 7}, {7, 8, 36, 0}},
        GlyphCase{"NegativeMarginCentres", {101, 31, 16, 15, 41, 2, -3}, {63, 8, 0, 16}},
        // Wider than the button: the halvings truncate toward zero.
        GlyphCase{"TooWide", {20, 10, 16, 15, 41, 0, 0}, {-18, -2, 16, 0}}),
    test::CaseName());

TEST(ButtonLayoutTest, TheLowerFaceStartsAtFiftyFivePercent) {
  EXPECT_EQ(FaceSplitRow(1, 19), 11);   // 11.0
  EXPECT_EQ(FaceSplitRow(1, 23), 13);   // 13.2
  EXPECT_EQ(FaceSplitRow(3, 24), 14);   // 14.85
  EXPECT_EQ(FaceSplitRow(0, 0), 0);
}

}  // namespace
}  // namespace kx
