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

// The 96-dpi design's lengths at 125, 150 and 200 %: to the nearest pixel,
// halves away from zero (19.5 gives 20, 2.5 gives 3, 1.5 gives 2).
TEST(ButtonLayoutTest, CheckAndRadioLengthsAreTheDesignsScaled) {
  const struct {
    int dpi;
    CheckMetrics m;
  } cases[] = {
      {96, {13, 19, 2, 4, 2}},
      {120, {16, 24, 3, 5, 3}},
      {144, {20, 29, 3, 6, 3}},
      {192, {26, 38, 4, 8, 4}},
  };
  for (const auto& c : cases) {
    const CheckMetrics m = CheckMetricsAt(c.dpi);
    EXPECT_EQ(m.boxRow, c.m.boxRow) << c.dpi;
    EXPECT_EQ(m.captionLeft, c.m.captionLeft) << c.dpi;
    EXPECT_EQ(m.captionTop, c.m.captionTop) << c.dpi;
    EXPECT_EQ(m.captionCut, c.m.captionCut) << c.dpi;
    EXPECT_EQ(m.focusGrow, c.m.focusGrow) << c.dpi;
  }
}

// The arrow button's design width is the system's thumb at 96 dpi: 17 on
// Windows 10 and under Wine, 16 on older systems.
TEST(ButtonLayoutTest, ComboLengthsAreTheDesignsScaled) {
  const struct {
    int thumb96;
    int dpi;
    ComboMetrics m;
  } cases[] = {
      {17, 96, {17, 2, 1, 3, 1}},
      {17, 120, {21, 3, 1, 4, 1}},
      {17, 144, {26, 3, 2, 5, 2}},
      {17, 192, {34, 4, 2, 6, 2}},
      {16, 120, {20, 3, 1, 4, 1}},
      {16, 144, {24, 3, 2, 5, 2}},
  };
  for (const auto& c : cases) {
    const ComboMetrics m = ComboMetricsAt(c.thumb96, c.dpi);
    EXPECT_EQ(m.thumb, c.m.thumb) << c.dpi;
    EXPECT_EQ(m.buttonInset, c.m.buttonInset) << c.dpi;
    EXPECT_EQ(m.arrowDrop, c.m.arrowDrop) << c.dpi;
    EXPECT_EQ(m.fieldInset, c.m.fieldInset) << c.dpi;
    EXPECT_EQ(m.textInset, c.m.textInset) << c.dpi;
  }
}

}  // namespace
}  // namespace kx
