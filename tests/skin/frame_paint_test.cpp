// The frame's picture, painted into a memory DC and probed pixel by pixel:
// caption colours, border, buttons, hover box, colour tile, caption text,
// and the scrolling caption with its timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "skin/frame/frame_globals.h"
#include "skin/frame/frame_layout.h"
#include "skin/frame/frame_paint.h"
#include "skin/frame/frame_properties.h"
#include "skin/draw/hsv.h"
#include "skin/draw/system_color.h"
#include "tests/skin/color_text.h"
#include "tests/skin/frame_test_window.h"
#include "tests/skin/memory_canvas.h"

namespace kx::test {
namespace {

// The canvas is filled with this before painting, so a probed pixel that still shows it was never
// drawn by the frame.
constexpr Color kBackground = Hex(0x00FF00);
// Expected colour of the one-pixel ring at the window's outer edge, on all four sides.
constexpr Color kOutline = Hex(0x1F1F1F);
// Used both for the dotted separator and for the hover box lines.
constexpr Color kHoverLine = Hex(0xB9B9B9);
// Other pixels are compared with this column at the same row to assert that the plain caption
// background shows there.
constexpr int kProbeColumn = 100;  // free caption space with an empty text

// The canvas takes the full GetWindowRect size, so it covers the non-client area too, and
// DrawFrame paints the whole frame into it with the given activation.
MemoryCanvas Paint(HWND window, bool active) {
  RECT r{};
  ::GetWindowRect(window, &r);
  MemoryCanvas canvas(r.right - r.left, r.bottom - r.top, kBackground);
  DrawFrame(window, canvas.dc(), active);
  return canvas;
}

// Returns the colour as text so that a failed comparison prints readable values.
std::string At(const MemoryCanvas& canvas, int x, int y) {
  return ColorText(canvas.Pixel(x, y));
}

// Dark is an inactive paint of a window that has FrameAlwaysActive set.
enum class Look { Active, Inactive, Dark };

// One probe: the pixel at kProbeColumn in this row must have the expected colour.
struct CaptionCase {
  Look look;
  int row;
  Color expected;
};

class CaptionColors : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionColors, RowOfTheGradient) {
  const CaptionCase& c = GetParam();
  FrameWindowOptions options;
  // Active and Inactive share the same flags and differ only in the active argument that DrawFrame
  // receives.
  options.flags = c.look == Look::Dark ? 15 | FrameAlwaysActive : 15;
  FrameWindow frame(options);
  // Only Active paints with active set, so Dark shows what FrameAlwaysActive changes in an
  // inactive paint.
  const MemoryCanvas canvas = Paint(frame.get(), c.look == Look::Active);
  EXPECT_EQ(At(canvas, kProbeColumn, c.row), ColorText(c.expected)) << "row " << c.row;
}

// Every look is probed at the same four rows, 1, 9, 12 and 17, giving twelve cases.
INSTANTIATE_TEST_SUITE_P(
    Rows, CaptionColors,
    ::testing::Values(
        // Row 1 is c0; row 9 the ninth band from c0 to c1; row 12 the third
        // from c2 to c3; row 17 the third from c3 to c4.
        CaptionCase{Look::Active, 1, Hex(0x7666EB)}, CaptionCase{Look::Active, 9, Hex(0x4B44B1)},
        CaptionCase{Look::Active, 12, Hex(0x1F1E5F)}, CaptionCase{Look::Active, 17, Hex(0x312D74)},
        CaptionCase{Look::Inactive, 1, Hex(0xE0E0E0)},
        CaptionCase{Look::Inactive, 9, Hex(0xD2D1DE)},
        CaptionCase{Look::Inactive, 12, Hex(0x9F9EAF)},
        CaptionCase{Look::Inactive, 17, Hex(0xA8A8B1)}, CaptionCase{Look::Dark, 1, Hex(0x6E6E91)},
        CaptionCase{Look::Dark, 9, Hex(0x3E3E52)}, CaptionCase{Look::Dark, 12, Hex(0x1A1A22)},
        CaptionCase{Look::Dark, 17, Hex(0x252530)}));

TEST(FramePicture, OutlineAndSidesInTheCaptionsColour) {
  FrameWindow frame;
  const MemoryCanvas canvas = Paint(frame.get(), true);
  // Paint sized the canvas from the window rectangle, so these are the window's outer dimensions.
  const int w = canvas.width();
  const int h = canvas.height();
  // Top-left corner, left edge, right edge, bottom edge and top edge.
  for (POINT p : {POINT{0, 0}, POINT{0, 100}, POINT{w - 1, 100}, POINT{150, h - 1}, POINT{150, 0}}) {
    EXPECT_EQ(At(canvas, p.x, p.y), ColorText(kOutline)) << p.x << "," << p.y;
  }
  // The bar's colour c1 fills everything inside the outline and covers the
  // lower gradients at the two columns next to each side.
  const Color c1 = Hex(0x4640AA);
  // Rows 12 and 17 lie in the lower gradients, so c1 at columns 1, 2, w-3 and w-2 shows that the
  // side border is two columns wide on each side and drawn over them.
  for (POINT p : {POINT{1, 12}, POINT{2, 17}, POINT{w - 3, 12}, POINT{w - 2, 17}, POINT{1, 100},
                  POINT{150, h - 2}}) {
    EXPECT_EQ(At(canvas, p.x, p.y), ColorText(c1)) << p.x << "," << p.y;
  }
  // At row 5 the side column matches the caption, so above the lower gradients the sides show the
  // caption gradient rather than c1.
  EXPECT_EQ(At(canvas, 1, 5), At(canvas, kProbeColumn, 5));
}

struct BorderCase {
  Look look;
  Color inside;
};

class NoCaptionBorder : public ::testing::TestWithParam<BorderCase> {};

TEST_P(NoCaptionBorder, IsTheFrameColourAllRound) {
  const BorderCase& c = GetParam();
  FrameWindowOptions options;
  // The same 15 flags plus FrameNoCaption; Dark adds FrameAlwaysActive as in CaptionColors.
  options.flags = FrameNoCaption | 15 | (c.look == Look::Dark ? FrameAlwaysActive : 0);
  FrameWindow frame(options);
  const MemoryCanvas canvas = Paint(frame.get(), c.look == Look::Active);
  const int w = canvas.width();
  const int h = canvas.height();
  EXPECT_EQ(At(canvas, 0, 0), ColorText(kOutline));
  // Rows 10 at x 150 and w-10 lie where a caption would be, so without one that band is also the
  // frame colour.
  for (POINT p : {POINT{150, 1}, POINT{150, 2}, POINT{1, 100}, POINT{w - 2, 100},
                  POINT{150, h - 2}, POINT{150, 10}, POINT{w - 10, 10}}) {
    EXPECT_EQ(At(canvas, p.x, p.y), ColorText(c.inside)) << p.x << "," << p.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, NoCaptionBorder,
                         ::testing::Values(BorderCase{Look::Active, Hex(0x0065FD)},
                                           BorderCase{Look::Inactive, Hex(0xB9B9B9)},
                                           BorderCase{Look::Dark, Hex(0x4F4F4F)}));

// Activation changes repaint the border of a frame without caption too:
// each change is painted over the opposite look.
TEST(NoCaptionBorder, FollowsActivationOnScreen) {
  FrameWindowOptions options;
  options.flags = FrameNoCaption | FrameClose;
  FrameWindow frame(options);
  const HWND window = frame.get();
  ::UpdateWindow(window);
  const struct {
    BOOL active;
    Color expected;
  } steps[] = {{FALSE, Hex(0xB9B9B9)}, {TRUE, Hex(0x0065FD)}, {FALSE, Hex(0xB9B9B9)}};
  for (const auto& step : steps) {
    // The opposite look is painted first, so the expected colour can only appear if WM_NCACTIVATE
    // itself repaints the border.
    PaintNonClient(window, !step.active);
    // The frame's procedure must answer TRUE to the activation message.
    EXPECT_EQ(::SendMessageA(window, WM_NCACTIVATE, step.active, 0), TRUE);
    // GetPixel on this DC reads what is actually on the screen, not a memory copy.
    const WindowDC whole = WindowDC::Whole(window);
    const int w = frame.Width();
    const int h = frame.Height();
    for (POINT p : {POINT{150, 1}, POINT{1, 100}, POINT{w - 2, 100}, POINT{150, h - 2}}) {
      EXPECT_EQ(ColorText(::GetPixel(whole.get(), p.x, p.y)), ColorText(step.expected))
          << (step.active ? "active " : "inactive ") << p.x << "," << p.y;
    }
  }
}

// The bitmap's middle pixel shows where the frame draws it.
void ExpectButton(const MemoryCanvas& canvas, int left, CaptionBitmap which, const char* name) {
  // Bitmaps are probed at their pixel (6,6); the frame is expected to draw them with their top at
  // row 5 and their left at the given column.
  const TBitmap& bitmap = FrameBitmap(which);
  // An ASSERT in a void helper ends only the helper; the calling test continues.
  ASSERT_FALSE(bitmap.Empty()) << name;
  EXPECT_EQ(At(canvas, left + 6, 5 + 6), ColorText(bitmap.Pixel(6, 6))) << name;
}

TEST(FrameButtons, CloseMaximizeMinimizeFromTheRight) {
  FrameWindow frame;
  const MemoryCanvas canvas = Paint(frame.get(), true);
  // Buttons start at 283, 268 and 253: 15 columns apart, moving leftward from the right.
  ExpectButton(canvas, 283, CaptionBitmap::CloseEnabled, "close");
  ExpectButton(canvas, 268, CaptionBitmap::MaximizeEnabled, "maximize");
  ExpectButton(canvas, 253, CaptionBitmap::MinimizeEnabled, "minimize");
  // The key colour in the corners is left out.
  EXPECT_EQ(At(canvas, 283, 5), At(canvas, kProbeColumn, 5));
  EXPECT_EQ(At(canvas, 283, 16), At(canvas, kProbeColumn, 16));
  // The dotted separator 10 pixels on.
  for (int row = 4; row <= 14; row += 2) EXPECT_EQ(At(canvas, 244, row), ColorText(kHoverLine));
  // Odd row 5 shows the caption, which is what makes the separator dotted.
  EXPECT_EQ(At(canvas, 244, 5), At(canvas, kProbeColumn, 5));
}

TEST(FrameButtons, MessageBoxShowsOnlyTheCloseButton) {
  FrameWindowOptions options;
  options.flags = FrameClose;
  FrameWindow frame(options);
  const MemoryCanvas canvas = Paint(frame.get(), true);
  ExpectButton(canvas, 283, CaptionBitmap::CloseEnabled, "close");
  // 9 columns left of the close button, matching the 244 to 253 gap above.
  const int separator = 274;
  // Every pixel of rows 1 to 19, columns 230 to 282, must be the caption except the separator
  // dots, so there is no maximize or minimize button and no hover box; ASSERT stops at the first
  // difference instead of flooding the output.
  for (int y = 1; y < 20; ++y) {
    for (int x = 230; x < 283; ++x) {
      if (x == separator && y >= 4 && y <= 14 && y % 2 == 0) continue;
      ASSERT_EQ(At(canvas, x, y), At(canvas, kProbeColumn, y)) << x << "," << y;
    }
  }
}

TEST(FrameButtons, WithoutFlagsTheCloseButtonIsDisabled) {
  FrameWindow frame;
  ::RemovePropA(frame.get(), "WFLAG");
  const MemoryCanvas canvas = Paint(frame.get(), true);
  // The close slot is drawn with the disabled bitmap while the caption keeps its active colour.
  ExpectButton(canvas, 283, CaptionBitmap::CloseDisabled, "disabled close");
  EXPECT_EQ(At(canvas, kProbeColumn, 1), ColorText(Hex(0x7666EB)));
}

TEST(FrameButtons, MaximizedShowsTheRestoreButton) {
  FrameWindow frame;
  ::ShowWindow(frame.get(), SW_MAXIMIZE);
  ASSERT_TRUE(::IsZoomed(frame.get()));
  const MemoryCanvas canvas = Paint(frame.get(), true);
  const TBitmap& restore = FrameBitmap(CaptionBitmap::RestoreEnabled);
  const TBitmap& maximize = FrameBitmap(CaptionBitmap::MaximizeEnabled);
  // Second slot from the right edge, where the maximize button sits (268 in a 300-wide frame).
  const int left = canvas.width() - 32;
  int compared = 0;
  for (int y = 0; y < restore.Height(); ++y) {
    for (int x = 0; x < restore.Width(); ++x) {
      // Pixels shared with the maximize bitmap would pass even if maximize were drawn, so they are
      // skipped.
      if (restore.Pixel(x, y) == maximize.Pixel(x, y)) continue;
      // The bottom-left pixel is taken as the key colour, which is not drawn.
      if (restore.Pixel(x, y) == restore.Pixel(0, restore.Height() - 1)) continue;
      EXPECT_EQ(At(canvas, left + x, 5 + y), ColorText(restore.Pixel(x, y))) << x << "," << y;
      ++compared;
    }
  }
  // Makes sure at least one distinguishing pixel was actually checked.
  EXPECT_GT(compared, 0);
}

struct HoverCase {
  int hover;
  int right;  // the box's right column: one past the lit button
};

class HoverBox : public ::testing::TestWithParam<HoverCase> {};

TEST_P(HoverBox, OutlinesTheLitButton) {
  const HoverCase& c = GetParam();
  FrameWindow frame;
  SetFrameHover(frame.get(), c.hover);
  const MemoryCanvas canvas = Paint(frame.get(), true);
  // The box spans 15 columns, left through right inclusive, and rows 3 to 17; with close it runs
  // from 281 to 295 around the bitmap at 283 to 294.
  const int left = c.right - 14;
  // Four corners, the middle of each side at row 10, and the middle of the top and bottom at
  // left+7.
  for (POINT p : {POINT{left, 3}, POINT{c.right, 3}, POINT{left, 17}, POINT{c.right, 17},
                  POINT{left, 10}, POINT{c.right, 10}, POINT{left + 7, 3}, POINT{left + 7, 17}}) {
    EXPECT_EQ(At(canvas, p.x, p.y), ColorText(kHoverLine)) << p.x << "," << p.y;
  }
  // Nothing round the other buttons.
  for (int right : {295, 280, 265}) {
    if (right == c.right) continue;
    EXPECT_EQ(At(canvas, right - 14, 3), At(canvas, kProbeColumn, 3)) << right;
  }
}

// The boxes' right columns are 15 apart, like the buttons.
INSTANTIATE_TEST_SUITE_P(Buttons, HoverBox,
                         ::testing::Values(HoverCase{kCaptionClose, 295},
                                           HoverCase{kCaptionMaximize, 280},
                                           HoverCase{kCaptionMinimize, 265}));

struct TileCase {
  int flags;
  int left;  // first column of the 21-pixel tile
};

class ColorTile : public ::testing::TestWithParam<TileCase> {};

TEST_P(ColorTile, SitsAtTheLeftEndOfTheButtons) {
  const TileCase& c = GetParam();
  FrameWindowOptions options;
  options.flags = c.flags;
  FrameWindow frame(options);
  const Color tile = Hex(0x4080C0);
  // The colour is passed to the frame as a plain int.
  SetFrameColor(frame.get(), static_cast<int>(tile));
  const MemoryCanvas canvas = Paint(frame.get(), true);
  // The tile's lower half is the tile colour darkened by 20; its upper half is the colour itself.
  const Color lower = AdjustBrightness(tile, -20);
  // Probed where no button or separator is drawn over it.
  for (int x : {c.left, c.left + 20}) {
    EXPECT_EQ(At(canvas, x, 1), ColorText(tile)) << x;
    EXPECT_EQ(At(canvas, x, 19), ColorText(lower)) << x;
  }
  // The split falls between rows 10 and 11.
  EXPECT_EQ(At(canvas, c.left + 1, 10), ColorText(tile));
  EXPECT_EQ(At(canvas, c.left + 1, 11), ColorText(lower));
  // One column outside the tile on either side shows the caption, so the tile is exactly 21
  // columns wide.
  for (int x : {c.left - 1, c.left + 21}) {
    EXPECT_EQ(At(canvas, x, 2), At(canvas, kProbeColumn, 2)) << x;
  }
}

// 274 and 244 are the separator columns found in the button tests, so the tile starts on the
// separator.
INSTANTIATE_TEST_SUITE_P(Layouts, ColorTile,
                         ::testing::Values(TileCase{FrameClose, 274},
                                           TileCase{15, 244},
                                           TileCase{FrameClose | 0x200 | FrameAlwaysActive, 253}));

// The constructor set kNoFrameColor and nothing replaces it, so no tile is drawn.
TEST(ColorTile, NoneWithMinusOne) {
  FrameWindowOptions options;
  options.flags = FrameClose;
  FrameWindow frame(options);
  const MemoryCanvas canvas = Paint(frame.get(), true);
  // Column 275 is inside where the FrameClose tile would lie (274 to 294).
  EXPECT_EQ(At(canvas, 275, 2), At(canvas, kProbeColumn, 2));
}

// The columns where the caption text changed the picture, against the same
// frame painted without text.
struct TextColumns {
  // -1 means that no column differed.
  int first = -1;
  int last = -1;
  bool lightText = false;
  bool darkText = false;
};

// Paints once with empty text and once with the text, then compares rows 1 to 19 of every column;
// the window keeps the new text afterwards.
TextColumns CaptionTextColumns(HWND window, const std::string& text, bool active) {
  ::SetWindowTextA(window, "");
  const MemoryCanvas plain = Paint(window, active);
  ::SetWindowTextA(window, text.c_str());
  const MemoryCanvas written = Paint(window, active);
  TextColumns columns;
  for (int x = 0; x < plain.width(); ++x) {
    for (int y = 1; y < 20; ++y) {
      const Color was = plain.Pixel(x, y);
      const Color is = written.Pixel(x, y);
      if (was == is) continue;
      if (columns.first < 0) columns.first = x;
      columns.last = x;
      // Changed pixels that are brighter mark light text and darker ones mark dark text; smoothed
      // glyph edges could set both.
      columns.lightText |= GrayColor(is) > GrayColor(was);
      columns.darkText |= GrayColor(is) < GrayColor(was);
    }
  }
  return columns;
}

TEST(CaptionText, WhiteOnTheActiveCaptionBlackOnTheInactive) {
  FrameWindowOptions options;
  options.flags = FrameClose;
  FrameWindow frame(options);
  const TextColumns active = CaptionTextColumns(frame.get(), "Calderion", true);
  // The text starts 8 to 10 columns from the left edge.
  EXPECT_GE(active.first, 8);
  EXPECT_LE(active.first, 10);
  EXPECT_TRUE(active.lightText);
  EXPECT_FALSE(active.darkText);
  const TextColumns inactive = CaptionTextColumns(frame.get(), "Calderion", false);
  EXPECT_TRUE(inactive.darkText);
  EXPECT_FALSE(inactive.lightText);
  SetFrameFlags(frame.get(), FrameClose | FrameAlwaysActive);
  // With FrameAlwaysActive an inactive paint gets the light text of the active caption.
  EXPECT_TRUE(CaptionTextColumns(frame.get(), "Calderion", false).lightText);
}

TEST(CaptionText, AmpersandsAreDrawnLiterally) {
  FrameWindowOptions options;
  options.flags = FrameClose;
  FrameWindow frame(options);
  const TextColumns plain = CaptionTextColumns(frame.get(), "AB", true);
  const TextColumns amp = CaptionTextColumns(frame.get(), "&AB", true);
  // If the ampersand were taken as a mnemonic prefix, the two texts would span about the same
  // width.
  EXPECT_GT(amp.last - amp.first, plain.last - plain.first);
}

TEST(CaptionText, TooLongIsCutAtTheTextRectangle) {
  FrameWindowOptions options;
  options.flags = FrameClose;  // text space ends 42 pixels from the right
  FrameWindow frame(options);
  // Sixty W's are wider than the text space.
  const TextColumns columns = CaptionTextColumns(frame.get(), std::string(60, 'W'), true);
  // 300 - 42 - 1 = 257 is the last column of the text space; text may end up to 5 columns before
  // it.
  EXPECT_LE(columns.last, 300 - 42 - 1);
  EXPECT_GE(columns.last, 300 - 42 - 6);
}

// A long window text is drawn whole, not only its first 255 characters.
TEST(CaptionText, ALongTextIsDrawnBeyondItsFirst255Characters) {
  FrameWindowOptions options;
  options.flags = FrameClose;
  options.bounds = RECT{0, 100, 1200, 300};
  FrameWindow frame(options);
  const TextColumns first = CaptionTextColumns(frame.get(), std::string(255, 'i'), true);
  const TextColumns whole = CaptionTextColumns(frame.get(), std::string(300, 'i'), true);
  // If the whole text reached the end of the text space, being clipped could hide the extra
  // letters.
  ASSERT_LT(whole.last, 1200 - 42 - 6) << "the window is too narrow for the test";
  // 300 - 255 = 45 more letters.
  EXPECT_GE(whole.last, first.last + 45);  // at least a pixel for each letter more
}

class ScrollingCaption : public ::testing::Test {
 protected:
  // A fresh start: offset 0, empty list.
  void SetUp() override {
    // Stopping and starting again resets the offset and the list of registered windows left behind
    // by earlier tests.
    StopSkinFrame();
    StartSkinFrame();
  }
  void Tick(int times) {
    // Calls the timer's handler directly, so no real time passes.
    for (int i = 0; i < times; ++i) OnScrollTimer();
  }
};

TEST_F(ScrollingCaption, EntersFromTheRightAndMovesFivePixelsATick) {
  FrameWindowOptions options;
  options.flags = FrameClose;
  FrameWindow frame(options);
  RegisterScrollingCaption(frame.get());
  const std::string text(60, 'W');
  // At offset 0 the long text lies entirely to the right of the text space, so nothing changes.
  EXPECT_EQ(CaptionTextColumns(frame.get(), text, true).first, -1);
  Tick(10);
  // Ten ticks of 5 pixels.
  EXPECT_EQ(CaptionScrollOffset(), 50);
  const TextColumns columns = CaptionTextColumns(frame.get(), text, true);
  // 258 is one past the end of the text space, and the text now starts 50 columns before it, with
  // 2 columns of slack.
  EXPECT_GE(columns.first, 258 - 50);
  EXPECT_LE(columns.first, 258 - 50 + 2);
  // The right end is still clipped at the text space's last column, 257.
  EXPECT_LE(columns.last, 257);
  EXPECT_GE(columns.last, 252);
}

TEST_F(ScrollingCaption, ACaptionThatFitsStaysPut) {
  FrameWindowOptions options;
  options.flags = FrameClose;
  FrameWindow frame(options);
  RegisterScrollingCaption(frame.get());
  Tick(10);
  const TextColumns columns = CaptionTextColumns(frame.get(), "Calderion", true);
  EXPECT_GE(columns.first, 8);
  // The offset is ignored for text that fits, so it stays at the usual start.
  EXPECT_LE(columns.first, 10);
}

TEST_F(ScrollingCaption, TheTimerRefreshesOnlyRegisteredWindows) {
  const TTimer* timer = CaptionScrollTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Interval(), 200u);
  EXPECT_TRUE(timer->Enabled());
  // Keeps the pointer away from the windows, so hover changes cannot cause frame recomputes.
  MoveCursorTo(POINT{1000, 740});  // keep the pointer off the windows
  FrameWindow scrolling;
  FrameWindowOptions options;
  // Placed beside the default window rather than on it.
  options.bounds = RECT{450, 100, 750, 300};
  FrameWindow still(options);
  RegisterScrollingCaption(scrolling.get());
  // A condition that never holds makes this pump messages for the full 50 ms, so creation and show
  // messages are handled before the counters are cleared.
  PumpUntil([] { return false; }, 50);
  scrolling.passedOn().Clear();
  still.passedOn().Clear();
  const int start = CaptionScrollOffset();
  // Two ticks at 200 ms should arrive well within 3 seconds.
  ASSERT_TRUE(PumpUntil([&] { return CaptionScrollOffset() >= start + 10; }, 3000));
  // The scrolling window's frame was recomputed once per tick; PassedOnProc counts
  // SWP_FRAMECHANGED.
  EXPECT_GE(scrolling.passedOn().framesRecomputed, 2);
  EXPECT_EQ(still.passedOn().framesRecomputed, 0);
  // Real ticks also move in steps of 5.
  EXPECT_EQ(CaptionScrollOffset() % 5, 0);
}

// The client area on the screen in one colour, which the frame must leave.
void FillClientArea(HWND window, Color color) {
  // GetClientRect is in client coordinates starting at 0,0, which matches a client DC.
  const WindowDC dc = WindowDC::Client(window);
  RECT r{};
  ::GetClientRect(window, &r);
  FillSolid(dc.get(), r, color);
}

TEST(PaintNonClient, PaintsTheFrameOnScreenAndLeavesTheClientArea) {
  FrameWindow frame;
  HWND window = frame.get();
  ::UpdateWindow(window);
  const Color client = Hex(0xFF0000);
  FillClientArea(window, client);
  // Paints directly onto the screen rather than into a canvas.
  PaintNonClient(window, true);
  const WindowDC whole = WindowDC::Whole(window);
  EXPECT_EQ(ColorText(::GetPixel(whole.get(), kProbeColumn, 1)), ColorText(Hex(0x7666EB)));
  EXPECT_EQ(ColorText(::GetPixel(whole.get(), 0, 100)), ColorText(kOutline));
  // The client area begins at (3,20), and its far corner (296,196) stays untouched as well.
  EXPECT_EQ(ColorText(::GetPixel(whole.get(), 3, 20)), ColorText(client));
  EXPECT_EQ(ColorText(::GetPixel(whole.get(), 150, 100)), ColorText(client));
  EXPECT_EQ(ColorText(::GetPixel(whole.get(), 296, 196)), ColorText(client));
}

struct MadeCase {
  const char* name;
  DWORD style;
};

class WholeFrame : public ::testing::TestWithParam<MadeCase> {};

// Whatever styles made the window and whatever size it is given, the frame
// is its whole non-client area: the outline at the edge, the frame colour
// up to the client area on every side, and nothing of the window's own.
TEST_P(WholeFrame, PaintsEveryPixelOutsideTheClientArea) {
  FrameWindowOptions options;
  options.style = GetParam().style;
  FrameWindow frame(options);
  const HWND window = frame.get();
  for (const SIZE size : {SIZE{300, 200}, SIZE{257, 181}}) {
    ::SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::UpdateWindow(window);
    const Color client = Hex(0xFF0000);
    FillClientArea(window, client);
    PaintNonClient(window, true);
    const WindowDC whole = WindowDC::Whole(window);
    // The 257 x 181 size gives odd widths and middles, such as 128 and 90.
    const int w = size.cx, h = size.cy;
    const Color c1 = Hex(0x4640AA);
    // Mismatches are collected so that one failure lists every wrong pixel of the size.
    std::string wrong;
    auto expect = [&](int x, int y, Color color) {
      const std::string got = ColorText(::GetPixel(whole.get(), x, y));
      if (got != ColorText(color))
        wrong += std::to_string(x) + "," + std::to_string(y) + " is " + got + " not " + ColorText(color) + "\n";
    };
    // Left and right edges: the outline, then two columns of c1, then the client area.
    for (const int y : {30, h / 2, h - 4}) {
      expect(0, y, kOutline);
      expect(1, y, c1);
      expect(2, y, c1);
      expect(3, y, client);
      expect(w - 4, y, client);
      expect(w - 3, y, c1);
      expect(w - 2, y, c1);
      expect(w - 1, y, kOutline);
    }
    // Bottom edge likewise, read upward from h-1; row 20 is the client's first row.
    for (const int x : {4, w / 2, w - 5}) {
      expect(x, 20, client);
      expect(x, h - 4, client);
      expect(x, h - 3, c1);
      expect(x, h - 2, c1);
      expect(x, h - 1, kOutline);
    }
    EXPECT_EQ(wrong, "") << GetParam().name << " at " << w << " x " << h;
  }
}

// The names given in the cases become the test names.
INSTANTIATE_TEST_SUITE_P(
    Styles, WholeFrame,
    ::testing::Values(MadeCase{"popup", WS_POPUP}, MadeCase{"caption", WS_POPUP | WS_CAPTION | WS_SYSMENU},
                      MadeCase{"sizing", WS_OVERLAPPEDWINDOW}, MadeCase{"dialog", WS_POPUP | WS_DLGFRAME}),
    [](const ::testing::TestParamInfo<MadeCase>& info) { return std::string(info.param.name); });

// Every caption bitmap has the 12 x 12 size and the set reports transparency.
TEST(FrameBitmaps, AllNineLoadedAndTransparent) {
  for (int i = 0; i < kCaptionBitmapCount; ++i) {
    const TBitmap& bitmap = FrameBitmap(static_cast<CaptionBitmap>(i));
    EXPECT_EQ(bitmap.Width(), 12) << i;
    EXPECT_EQ(bitmap.Height(), 12) << i;
  }
  EXPECT_TRUE(FrameBitmapsTransparent());
}

// At another dpi the buttons painted for it: 12 pixels at 96 dpi are 15 at
// 120, 18 at 144 and 24 at 192; a dpi a little above 96 keeps the design's.
TEST(FrameBitmaps, TheSetPaintedForTheDpi) {
  // 240 dpi still gets the 24-pixel set, the largest.
  const std::pair<int, int> sizes[] = {{96, 12}, {99, 12}, {120, 15}, {144, 18}, {192, 24}, {240, 24}};
  for (const auto& [dpi, size] : sizes) {
    for (int i = 0; i < kCaptionBitmapCount; ++i) {
      const TBitmap& bitmap = FrameBitmap(static_cast<CaptionBitmap>(i), dpi);
      EXPECT_EQ(bitmap.Width(), size) << dpi << " dpi, bitmap " << i;
      EXPECT_EQ(bitmap.Height(), size) << dpi << " dpi, bitmap " << i;
    }
  }
}

}  // namespace
}  // namespace kx::test
