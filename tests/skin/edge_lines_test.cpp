#include "skin/draw/edge_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/gdi_handles.h"
#include "skin/draw/system_color.h"
#include "tests/skin/color_text.h"
#include "tests/skin/memory_canvas.h"

namespace kx {
namespace {

using test::Hex;
using test::MemoryCanvas;

constexpr Color kBackground = Hex(0xFFFFFF);
constexpr EdgeColors kEdges = {Hex(0xFF0000), Hex(0x00FF00), Hex(0x0000FF), Hex(0xFFFF00)};
const std::vector<Color> kEdgeList = {kEdges.left, kEdges.top, kEdges.right, kEdges.bottom};

struct EdgesCase {
  RECT rect;
  std::vector<std::string> picture;  // L, T, R, B: the edge colour a pixel ends in
};

class DrawEdgesTest : public testing::TestWithParam<EdgesCase> {};

TEST_P(DrawEdgesTest, EachPixelEndsInItsEdgeColour) {
  MemoryCanvas canvas(8, 6, kBackground);
  DrawEdges(canvas.dc(), GetParam().rect, kEdges);
  EXPECT_EQ(canvas.Differences(GetParam().picture, "LTRB", kEdgeList), "");
}

INSTANTIATE_TEST_SUITE_P(
    Rects, DrawEdgesTest,
    testing::Values(
        // Ten pixels; the two inner ones of the middle row stay untouched.
        EdgesCase{{0, 0, 4, 3}, {"TTTR", "L..R", "BBBB"}},
        EdgesCase{{2, 1, 7, 5}, {"........", "..TTTTR.", "..L...R.", "..L...R.", "..BBBBB."}},
        EdgesCase{{1, 1, 3, 3}, {"", ".TR", ".BB"}}));

TEST(DrawEdgesStyleTest, KeepsTheWidthOfTheCallersPenAndPutsItBack) {
  MemoryCanvas canvas(40, 40, kBackground);
  OwnedPen wide(::CreatePen(PS_SOLID, 3, Hex(0x808080)));
  ScopedSelect selected(canvas.dc(), wide.get());
  DrawEdges(canvas.dc(), RECT{10, 10, 30, 30}, kEdges);

  // The left edge runs down x = 10, three pixels wide.
  EXPECT_EQ(canvas.Pixel(9, 20), kEdges.left);
  EXPECT_EQ(canvas.Pixel(10, 20), kEdges.left);
  EXPECT_EQ(canvas.Pixel(11, 20), kEdges.left);
  EXPECT_EQ(canvas.Pixel(13, 20), kBackground);
  EXPECT_EQ(::GetCurrentObject(canvas.dc(), OBJ_PEN), wide.get());
}

TEST(DrawEdgesStyleTest, ResolvesSystemColours) {
  MemoryCanvas canvas(4, 3, kBackground);
  const Color face = SystemColor(COLOR_BTNFACE);
  DrawEdges(canvas.dc(), RECT{0, 0, 4, 3}, EdgeColors{face, face, face, face});
  EXPECT_EQ(canvas.Pixel(0, 0), ::GetSysColor(COLOR_BTNFACE));
}

struct SidesCase {
  bool left, top, right, bottom;
  RECT rect;
  std::vector<std::string> picture;  // X: drawn exactly once
};

class DrawSidesTest : public testing::TestWithParam<SidesCase> {};

// A white XOR pen on black turns a pixel drawn once white and a pixel drawn
// twice black again, so the picture shows both coverage and overlap. It
// also shows that the DC's own pen draws.
TEST_P(DrawSidesTest, DrawsEachChosenPixelOnce) {
  const SidesCase& c = GetParam();
  MemoryCanvas canvas(7, 6, Hex(0x000000));
  OwnedPen white(::CreatePen(PS_SOLID, 1, Hex(0xFFFFFF)));
  ScopedSelect selected(canvas.dc(), white.get());
  ::SetROP2(canvas.dc(), R2_XORPEN);
  DrawSides(canvas.dc(), c.rect, c.left, c.top, c.right, c.bottom);
  EXPECT_EQ(canvas.Differences(c.picture, "X", {Hex(0xFFFFFF)}), "");
}

INSTANTIATE_TEST_SUITE_P(
    Flags, DrawSidesTest,
    testing::Values(
        SidesCase{true, true, true, true, {0, 0, 4, 3}, {"XXXX", "X..X", "XXXX"}},
        SidesCase{true, true, true, true, {1, 1, 6, 5}, {"", ".XXXXX", ".X...X", ".X...X", ".XXXXX"}},
        SidesCase{false, false, false, false, {0, 0, 4, 3}, {}},
        SidesCase{false, true, false, false, {0, 0, 4, 3}, {"XXX"}},
        // Without the top the right side starts a row lower.
        SidesCase{false, false, true, false, {0, 0, 4, 3}, {"", "...X"}},
        SidesCase{false, true, true, false, {0, 0, 4, 3}, {"XXXX", "...X"}},
        SidesCase{false, false, false, true, {0, 0, 4, 3}, {"", "", ".XXX"}},
        SidesCase{true, false, false, false, {0, 0, 4, 3}, {"", "X", "X"}},
        SidesCase{true, false, false, true, {0, 0, 4, 3}, {"", "X", "XXXX"}}));

}  // namespace
}  // namespace kx
