/*
 * Checks GrayBitmap on a 20 x 10 DIB in which every pixel differs. Four positions hold a chosen
 * colour; after the call, those positions must hold the resolved replacement when the case says
 * keys are replaced, and every other pixel must hold GrayColor of what it held before. Drawing and
 * reading both go through ForEachPixel, which selects the bitmap into a fresh memory DC only for
 * the length of one visit.
 */
#include "skin/draw/gray_bitmap.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/gdi_handles.h"
#include "skin/draw/system_color.h"
#include "tests/skin/color_text.h"
#include "tests/skin/memory_canvas.h"
#include "tests/support/case_name.h"

namespace kx {
namespace {

using test::ColorText;
using test::Hex;

constexpr int kWidth = 20;
constexpr int kHeight = 10;
constexpr Color kKey = Hex(0xFF00FF);

// A different colour at every pixel; red never reaches 255, so none is the key.
Color PatternAt(int x, int y) { return MakeColor(x * 12, y * 25, (x * 7 + y * 11) % 256); }

// Two opposite corners are among the key positions, so the first and last pixels are covered too.
bool IsKeyPixel(int x, int y) {
  return (x == 0 && y == 0) || (x == 19 && y == 9) || (x == 15 && y == 3) || (x == 4 && y == 7);
}

// ScopedSelect takes the bitmap out of the DC again at the end, so GrayBitmap and the next visit
// can select it; a failed selection stops only this helper, not the test.
void ForEachPixel(HBITMAP bitmap, const std::function<void(HDC, int, int)>& visit) {
  MemoryDC dc(::CreateCompatibleDC(nullptr));
  ScopedSelect selected(dc.get(), bitmap);
  ASSERT_TRUE(static_cast<bool>(selected)) << "the bitmap is still selected somewhere";
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) visit(dc.get(), x, y);
  }
}

OwnedBitmap PatternBitmap(Color keyColor) {
  OwnedBitmap bitmap = test::MakeDib(kWidth, kHeight);
  ForEachPixel(bitmap.get(), [&](HDC dc, int x, int y) {
    ::SetPixelV(dc, x, y, IsKeyPixel(x, y) ? keyColor : PatternAt(x, y));
  });
  return bitmap;
}

struct GrayCase {
  const char* name;
  Color key;
  Color pixelAtKeys;    // what the key positions hold before
  Color replacement;
  bool keysReplaced;
};

class GrayBitmapTest : public testing::TestWithParam<GrayCase> {};

TEST_P(GrayBitmapTest, RewritesEveryPixel) {
  const GrayCase& c = GetParam();
  OwnedBitmap bitmap = PatternBitmap(c.pixelAtKeys);
  GrayBitmap(bitmap.get(), c.key, c.replacement);

  // The replacement may be a system colour, so the test compares with the RGB it resolves to.
  const Color replaced = ResolveColor(c.replacement);
  ForEachPixel(bitmap.get(), [&](HDC dc, int x, int y) {
    const bool key = IsKeyPixel(x, y);
    const Color before = key ? c.pixelAtKeys : PatternAt(x, y);
    // In the case with a system-colour key, the key positions hold the GetSysColor value while the
    // key stays unresolved; they do not match, so they are grayed like any other pixel.
    const Color expected = key && c.keysReplaced ? replaced : GrayColor(before);
    EXPECT_EQ(ColorText(::GetPixel(dc, x, y)), ColorText(expected)) << x << "," << y;
  });
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GrayBitmapTest,
    testing::Values(
        GrayCase{"KeyToBlue", kKey, kKey, Hex(0x0000FF), true},
        // The transparent colour of a glyph survives when it is its own replacement.
        GrayCase{"KeyKept", kKey, kKey, kKey, true},
        GrayCase{"KeyToSystemFace", kKey, kKey, SystemColor(COLOR_BTNFACE), true},
        // A system colour key is compared as it stands, never resolved.
        GrayCase{"SystemKeyNotResolved", SystemColor(COLOR_BTNFACE),
                 ::GetSysColor(COLOR_BTNFACE), Hex(0x0000FF), false}),
    test::CaseName());

// Passes when the call returns without touching anything for a null bitmap.
TEST(GrayBitmapErrorsTest, NoBitmapIsLeftAlone) { GrayBitmap(nullptr, kKey, kKey); }

}  // namespace
}  // namespace kx
