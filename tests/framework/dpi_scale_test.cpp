/*
 * Tests the scaling of design lengths to a screen's dpi, the choice of artwork scale and its
 * resource name, and the scaling of a parsed form description tree. ScaleToDpi multiplies by
 * dpi/96 with halves rounded away from zero; for example, 362 at 120 dpi is 452.5, which becomes
 * 453. ScaleFormNode applies that scaling to the length properties of every node at every depth
 * and returns a new tree, leaving other numbers and strings as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/dpi_scale.h"
#include "framework/form_scaling.h"

namespace kx {
namespace {

struct ScaleCase {
  int design;
  int dpi;
  int expected;
};

// The design's lengths at 100, 125, 150 and 200 %: halves go away from zero,
// as MulDiv rounds, for font heights (negative) too.
TEST(ScaleToDpiTest, RoundsToTheNearestPixelWithHalvesAwayFromZero) {
  // Worked halves: 2 at 120 is 2.5, giving 3; 1 at 144 is 1.5, giving 2; -21 at 120 is -26.25,
  // giving -26; -11 at 144 is -16.5, giving -17.
  const ScaleCase cases[] = {
      {500, 96, 500},  {500, 120, 625}, {500, 144, 750},  {500, 192, 1000},
      {362, 120, 453}, {362, 144, 543}, {11, 120, 14},    {11, 144, 17},
      {-11, 144, -17}, {-21, 120, -26}, {1, 144, 2},      {3, 120, 4},
      {2, 120, 3},     {0, 192, 0},     {-11, 96, -11},   {165, 144, 248},
  };
  for (const ScaleCase& c : cases)
    EXPECT_EQ(ScaleToDpi(c.design, c.dpi), c.expected) << c.design << " at " << c.dpi;
  // A dpi of zero falls back to 96; any other value is used as given.
  EXPECT_EQ(UsableDpi(0), 96);
  EXPECT_EQ(UsableDpi(144), 144);
}

// The artwork for a dpi: painted at or above the screen's scale, or at most
// 4 % short of it; above 200 % the 200 % pictures.
TEST(ArtScaleForTest, PicksTheSmallestScaleAtOrAboveTheScreensWithinFourPercent) {
  // The boundary from these cases: 124 dpi finds the 125 % art (120 dpi) about 3.2 % short and
  // takes it, while at 125 dpi the same art is exactly 4 % short and the next scale up is taken.
  // Likewise, 100 dpi goes to 125 and 150 dpi goes to 200.
  const std::pair<int, int> cases[] = {{96, 100},  {72, 100},  {99, 100},  {100, 125}, {120, 125},
                                       {124, 125}, {125, 150}, {144, 150}, {149, 150}, {150, 200},
                                       {168, 200}, {192, 200}, {199, 200}, {288, 200}};
  for (const auto& [dpi, scale] : cases) EXPECT_EQ(ArtScaleFor(dpi), scale) << dpi;
  // At 100 % the name stays as it is; any other scale appends "@" and the percentage.
  EXPECT_EQ(ScaledArtName("BANNER_TOP_IT", 96), "BANNER_TOP_IT");
  EXPECT_EQ(ScaledArtName("BANNER_TOP_IT", 144), "BANNER_TOP_IT@150");
  EXPECT_EQ(ScaledArtName("BANNER_BOTTOM_EN", 120), "BANNER_BOTTOM_EN@125");
}

// Builds a node whose properties keep the order given; only number is set, so the kind stays at
// its default.
TFormNode Node(const std::string& name, std::initializer_list<std::pair<const char*, int>> numbers) {
  TFormNode node;
  node.name = name;
  for (const auto& [property, number] : numbers) {
    TPropValue value;
    value.number = number;
    node.properties.emplace_back(property, value);
  }
  return node;
}

TEST(ScaleFormNodeTest, ScalesTheLengthsOfEveryNodeAndNothingElse) {
  TFormNode form = Node("fm", {{"ClientWidth", 500}, {"Constraints.MinHeight", 362}, {"Font.Height", -11},
                               {"Tag", 7}});
  TPropValue caption;
  caption.kind = TPropValue::String;
  caption.text = "Left";
  form.properties.emplace_back("Caption", caption);
  TFormNode child = Node("lbl", {{"Left", 14}, {"Top", 18}, {"Width", 308}, {"Height", 25},
                                 {"BorderWidth", 4}, {"Max", 100}});
  child.children.push_back(Node("inner", {{"Constraints.MaxWidth", 165}}));
  form.children.push_back(child);

  const TFormNode at144 = ScaleFormNode(form, 144);
  const int formExpected[] = {750, 543, -17, 7};
  // ClientWidth 500 becomes 750, the minimum height 362 becomes 543 and the font height -11
  // becomes -17, while Tag 7 is not a length and is left alone. Properties are checked by position
  // because their order is kept.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(at144.properties[i].second.number, formExpected[i]);
  EXPECT_EQ(at144.properties[4].second.text, "Left");
  // Left 14 becomes 21, Top 18 becomes 27, Width 308 becomes 462, Height 25 (37.5) becomes 38 and
  // BorderWidth 4 becomes 6, while Max 100 is not a length and stays.
  const int childExpected[] = {21, 27, 462, 38, 6, 100};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(at144.children[0].properties[i].second.number, childExpected[i]);
  // A grandchild at 165 gives 247.5, which rounds to 248, so the scaling reaches nodes two levels
  // down.
  EXPECT_EQ(at144.children[0].children[0].properties[0].second.number, 248);

  // At 96 dpi the face is kept; at 120 it is swapped for another face; a face outside that swap is
  // kept even at 192.
  EXPECT_EQ(FaceAtDpi("MS Sans Serif", 96), "MS Sans Serif");
  EXPECT_EQ(FaceAtDpi("MS Sans Serif", 120), "Microsoft Sans Serif");
  EXPECT_EQ(FaceAtDpi("Tahoma", 192), "Tahoma");

  // Scaling the same source again at 96 still finds 308 and -11, so the earlier call left the
  // source tree untouched, and 96 dpi changes nothing.
  const TFormNode at96 = ScaleFormNode(form, 96);
  EXPECT_EQ(at96.children[0].properties[2].second.number, 308);
  EXPECT_EQ(at96.properties[2].second.number, -11);
}

}  // namespace
}  // namespace kx
