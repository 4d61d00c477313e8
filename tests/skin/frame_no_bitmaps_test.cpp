// The frame in a program without the caption-button bitmaps: nothing is
// reported, the buttons are empty and lay out at width 0, the caption is
// still drawn.
#include <gtest/gtest.h>

#include "skin/frame/frame_globals.h"
#include "skin/frame/frame_paint.h"
#include "tests/skin/color_text.h"
#include "tests/skin/frame_test_window.h"
#include "tests/skin/memory_canvas.h"

namespace kx::test {
namespace {

TEST(FrameWithoutBitmaps, ButtonsAreEmptyAndOpaque) {
  for (int i = 0; i < kCaptionBitmapCount; ++i) {
    EXPECT_TRUE(FrameBitmap(static_cast<CaptionBitmap>(i)).Empty()) << i;
  }
  EXPECT_FALSE(FrameBitmapsTransparent());
}

TEST(FrameWithoutBitmaps, CaptionIsDrawnAndButtonsTakeNoWidth) {
  FrameWindow frame;
  EXPECT_EQ(CaptionButtonsWidth(frame.get(), 15), 19);
  MemoryCanvas canvas(frame.Width(), frame.Height(), Hex(0x00FF00));
  DrawFrame(frame.get(), canvas.dc(), true);
  EXPECT_EQ(ColorText(canvas.Pixel(100, 1)), ColorText(Hex(0x7666EB)));
  // Where the close button would be, the caption shows through.
  EXPECT_EQ(ColorText(canvas.Pixel(289, 11)), ColorText(canvas.Pixel(100, 11)));
}

}  // namespace
}  // namespace kx::test
