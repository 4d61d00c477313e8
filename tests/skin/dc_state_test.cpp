// Every drawing helper leaves the caller's DC with the objects it had.
#include <gtest/gtest.h>

#include <functional>

#include "skin/draw/edge_lines.h"
#include "framework/gdi_handles.h"
#include "skin/draw/gradient_fill.h"
#include "skin/draw/system_color.h"
#include "tests/skin/color_text.h"
#include "tests/skin/memory_canvas.h"
#include "tests/support/case_name.h"

namespace kx {
namespace {

using test::Hex;

struct HelperCase {
  const char* name;
  std::function<void(HDC)> draw;
};

class DcStateTest : public testing::TestWithParam<HelperCase> {};

TEST_P(DcStateTest, SelectedObjectsStayInPlace) {
  // A dashed pen and a solid brush are selected before each helper runs. Afterwards, those two and
  // the canvas bitmap must still be the current objects.
  test::MemoryCanvas canvas(20, 20, Hex(0xFFFFFF));
  OwnedPen pen(::CreatePen(PS_DASH, 1, Hex(0x123456)));
  OwnedBrush brush(::CreateSolidBrush(Hex(0x654321)));
  // The ScopedSelect objects put the canvas's own pen and brush back only at the end of the scope,
  // after the checks.
  ScopedSelect penSelected(canvas.dc(), pen.get());
  ScopedSelect brushSelected(canvas.dc(), brush.get());

  GetParam().draw(canvas.dc());
  EXPECT_EQ(::GetCurrentObject(canvas.dc(), OBJ_PEN), pen.get());
  EXPECT_EQ(::GetCurrentObject(canvas.dc(), OBJ_BRUSH), brush.get());
  EXPECT_EQ(::GetCurrentObject(canvas.dc(), OBJ_BITMAP), canvas.bitmap());
}

// Inset by 2 from each edge of the 20 x 20 canvas.
constexpr RECT kRect = {2, 2, 18, 18};

INSTANTIATE_TEST_SUITE_P(
    Helpers, DcStateTest,
    testing::Values(
        HelperCase{"GradientFill",
                   [](HDC dc) {
                     GradientFill(dc, kRect, kGradientFromTop, Hex(0), Hex(0xFFFFFF), 0);
                   }},
        HelperCase{"DrawEdges", [](HDC dc) { DrawEdges(dc, kRect, clSkinButtonEdges); }},
        HelperCase{"DrawSides", [](HDC dc) { DrawSides(dc, kRect, true, true, true, true); }},
        HelperCase{"FillSolid", [](HDC dc) { FillSolid(dc, kRect, clSkinFaceDisabled); }}),
    test::CaseName());

}  // namespace
}  // namespace kx
