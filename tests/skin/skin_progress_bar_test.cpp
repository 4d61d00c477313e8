// The skinned progress bar, painted into memory DCs and probed pixel by pixel.
#include "skin/controls/skin_progress_bar.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "framework/screen_dpi.h"
#include "skin/draw/paint_canvas.h"
#include "skin/draw/skin_palette.h"
#include "skin/skin_properties.h"
#include "skin/draw/system_color.h"
#include "tests/skin/color_text.h"
#include "tests/skin/memory_canvas.h"
#include "tests/skin/screen_grab.h"
#include "tests/skin/skin_windows.h"
#include "tests/support/case_name.h"
#include "tests/ui/expected_ppi.h"

namespace kx {
namespace {

using test::ColorText;
using test::Hex;
using test::MemoryCanvas;

constexpr Color kUntouched = Hex(0xFF00FF);

// The block picture, worked out from its description: the edge lines in the
// order left, top, right, bottom over a fill whose lower colour starts at
// 55 % of the height.
Color BlockPixel(int x, int y, int width, int height) {
  if (y == height - 1) return clSkinProgressEdges.bottom;
  if (x == width - 1) return clSkinProgressEdges.right;
  if (y == 0) return clSkinProgressEdges.top;
  if (x == 0) return clSkinProgressEdges.left;
  return y >= height * 55 / 100 ? clSkinProgressBottom : clSkinProgressTop;
}

class SkinProgressBarTest : public testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&icc);
    host = test::TestWindow(test::CreateHostWindow(400, 200));
  }
  // A skinned native bar with a client area of that size.
  TSkinProgressBar& MakeBar(int clientWidth, int clientHeight) {
    bar = test::CreateChild(PROGRESS_CLASSA, host.get(), WS_VISIBLE, 0, "", RECT{10, 10, 100, 30});
    SkinProgressWindow(bar);
    test::SetClientSize(bar, clientWidth, clientHeight);
    auto* skin = dynamic_cast<TSkinProgressBar*>(SkinControlOf(bar));
    EXPECT_NE(skin, nullptr);
    return *skin;
  }
  // The client area painted through the shared canvas.
  MemoryCanvas Paint() {
    RECT client{};
    ::GetClientRect(bar, &client);
    MemoryCanvas canvas(client.right, client.bottom, kUntouched);
    EXPECT_TRUE(PaintSkinControl(bar, canvas.dc(), client));
    return canvas;
  }
  void SetRange(int low, int high, int position) {
    ::SendMessageA(bar, PBM_SETRANGE32, low, high);
    ::SendMessageA(bar, PBM_SETPOS, position, 0);
  }

  test::TestWindow host;
  HWND bar = nullptr;
};

struct BlockCase {
  int clientHeight;
  int width;
  int height;
};

class BlockSizeTest : public SkinProgressBarTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(BlockSizeTest, BlockPictureFollowsTheClientHeight) {
  const BlockCase& c = GetParam();
  TSkinProgressBar& skin = MakeBar(100, c.clientHeight);
  ::SendMessageA(bar, kSkinReinitializeMessage, 0, 0);
  ASSERT_EQ(skin.Block().Width(), c.width);
  ASSERT_EQ(skin.Block().Height(), c.height);
  const BitmapDC dc(skin.Block());
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      ASSERT_EQ(::GetPixel(dc.get(), x, y), BlockPixel(x, y, c.width, c.height)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Heights, BlockSizeTest,
                         testing::Values(BlockCase{24, 14, 20}, BlockCase{21, 12, 17},
                                         BlockCase{9, 4, 5}));

// Range 0 to 100 at 50 on a 104 x 24 client: inner width 100, 50 filled,
// four blocks at 0, 16, 32 and 48 from the inner left edge, the fourth cut
// after 2 columns. The column after the fill and the 2-pixel margins around
// the fill are not painted; the rest is the window colour.
TEST_F(SkinProgressBarTest, HalfFullBarShowsFourBlocksTheLastOneCut) {
  TSkinProgressBar& skin = MakeBar(104, 24);
  SetRange(0, 100, 50);
  const MemoryCanvas canvas = Paint();
  EXPECT_EQ(skin.PaintedBlocks(), 4);
  int mismatches = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 104; ++x) {
      Color expected = kUntouched;
      if (x >= 53) {
        expected = clSkinWindow;
      } else if (x >= 2 && x < 52 && y >= 2 && y < 22) {
        const int slot = (x - 2) % 16;
        expected = slot < 14 ? BlockPixel(slot, y - 2, 14, 20) : clSkinWindow;
      }
      const Color actual = canvas.Pixel(x, y);
      if (actual != expected && ++mismatches < 10)
        ADD_FAILURE() << "(" << x << "," << y << ") is " << ColorText(actual) << ", expected "
                      << ColorText(expected);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(SkinProgressBarTest, BlocksAlreadyDrawnAreReusedUntilInitialize) {
  TSkinProgressBar& skin = MakeBar(104, 24);
  SetRange(0, 100, 50);
  Paint();
  // A mark on the first block in the back buffer: a later paint that only
  // adds blocks shows it, a rebuilt picture does not.
  const Color mark = Hex(0x123456);
  {
    const BitmapDC buffer(skin.BackBuffer());
    ::SetPixelV(buffer.get(), 5, 8, mark);
  }
  ::SendMessageA(bar, PBM_SETPOS, 75, 0);
  MemoryCanvas grown = Paint();
  EXPECT_EQ(skin.PaintedBlocks(), 5);
  EXPECT_EQ(grown.Pixel(5, 8), mark);
  EXPECT_EQ(grown.Pixel(2 + 64 + 5, 8), BlockPixel(5, 6, 14, 20));

  ::SendMessageA(bar, kSkinReinitializeMessage, 0, 0);
  EXPECT_EQ(skin.PaintedBlocks(), 0);
  MemoryCanvas rebuilt = Paint();
  EXPECT_EQ(rebuilt.Pixel(5, 8), BlockPixel(3, 6, 14, 20));
}

struct FillCase {
  const char* name;
  int low;
  int high;
  int position;
  int filled;  // pixels from the inner left edge
};

class FillTest : public SkinProgressBarTest, public testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, PositionAndRangeGiveTheFilledWidth) {
  const FillCase& c = GetParam();
  MakeBar(104, 24);
  SetRange(c.low, c.high, c.position);
  const MemoryCanvas canvas = Paint();
  const int y = 12;
  if (c.filled == 0) {
    EXPECT_EQ(canvas.Pixel(1, y), kUntouched);
    EXPECT_EQ(canvas.Pixel(2, y), clSkinWindow);
    return;
  }
  const int innerRight = 2 + c.filled;
  EXPECT_NE(canvas.Pixel(innerRight - 1, y), kUntouched);
  EXPECT_NE(canvas.Pixel(innerRight - 1, y), clSkinWindow) << "a block column";
  EXPECT_EQ(canvas.Pixel(innerRight, y), kUntouched);
  if (innerRight + 1 < 104) {
    EXPECT_EQ(canvas.Pixel(innerRight + 1, y), clSkinWindow);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, FillTest,
    testing::Values(FillCase{"Quarter", 0, 200, 50, 25}, FillCase{"Empty", 0, 100, 0, 0},
                    FillCase{"Full", 0, 100, 100, 100}, FillCase{"NegativeLow", -50, 50, 0, 50},
                    FillCase{"EmptyRangeIsFull", 7, 7, 7, 100},
                    FillCase{"HalvesToEven", 0, 200, 5, 2}),  // 2.5 pixels
    test::CaseName());

struct MarqueeCase {
  const char* name;
  WPARAM on;
  LPARAM period;
  bool marquee;
  unsigned interval;
};

class SetMarqueeTest : public SkinProgressBarTest, public testing::WithParamInterface<MarqueeCase> {};

TEST_P(SetMarqueeTest, PeriodDecidesWhetherItRuns) {
  const MarqueeCase& c = GetParam();
  TSkinProgressBar& skin = MakeBar(104, 24);
  EXPECT_EQ(::SendMessageA(bar, PBM_SETMARQUEE, c.on, c.period), 0);
  EXPECT_EQ(skin.Marquee(), c.marquee);
  EXPECT_EQ(skin.MarqueeTimer().Enabled(), c.marquee);
  if (c.marquee) {
    EXPECT_EQ(skin.MarqueeTimer().Interval(), c.interval);
    EXPECT_EQ(skin.MarqueePos(), 0);
    EXPECT_EQ(skin.MarqueeStep(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Periods, SetMarqueeTest,
    testing::Values(MarqueeCase{"Thirty", 1, 30, true, 30}, MarqueeCase{"One", 1, 1, true, 1},
                    MarqueeCase{"JustBelowTheLimit", 1, 9999, true, 9999},
                    MarqueeCase{"ZeroStops", 1, 0, false, 0},
                    MarqueeCase{"NegativeStops", 1, -5, false, 0},
                    MarqueeCase{"TenThousandStops", 1, 10000, false, 0},
                    MarqueeCase{"OffIsOff", 0, 30, false, 0}),
    test::CaseName());

TEST_F(SkinProgressBarTest, ASecondMarqueeStartKeepsPlaceAndDirection) {
  TSkinProgressBar& skin = MakeBar(104, 24);
  ::SendMessageA(bar, PBM_SETMARQUEE, 1, 30);
  skin.MarqueeTick();
  skin.MarqueeTick();
  ::SendMessageA(bar, PBM_SETMARQUEE, 1, 50);
  EXPECT_EQ(skin.MarqueePos(), 2);
  EXPECT_EQ(skin.MarqueeStep(), 1);
  EXPECT_EQ(skin.MarqueeTimer().Interval(), 50u);
  ::SendMessageA(bar, PBM_SETMARQUEE, 0, 0);
  ::SendMessageA(bar, PBM_SETMARQUEE, 1, 30);
  EXPECT_EQ(skin.MarqueePos(), 0);
}

// Ten slots: the walk runs 0 to 7, turns at 8 to 6, runs back, and turns at
// -1 to 1.
TEST_F(SkinProgressBarTest, MarqueeTurnsAtBothEnds) {
  TSkinProgressBar& skin = MakeBar(164, 24);
  ::SendMessageA(bar, PBM_SETMARQUEE, 1, 30);
  std::vector<int> painted;
  for (int i = 0; i < 20; ++i) {
    Paint();
    painted.push_back(skin.MarqueePos());
    skin.MarqueeTick();
  }
  const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5};
  EXPECT_EQ(painted, expected);
}

TEST_F(SkinProgressBarTest, MarqueeShowsThreeBlocksOnTheWindowColour) {
  MakeBar(164, 24);
  ::SendMessageA(bar, PBM_SETMARQUEE, 1, 30);
  const MemoryCanvas canvas = Paint();
  int mismatches = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 164; ++x) {
      Color expected = clSkinWindow;
      const int slot = (x - 2) % 16;
      if (x >= 2 && x < 2 + 3 * 16 && slot < 14 && y >= 2 && y < 22)
        expected = BlockPixel(slot, y - 2, 14, 20);
      if (canvas.Pixel(x, y) != expected && ++mismatches < 10)
        ADD_FAILURE() << "(" << x << "," << y << ") is " << ColorText(canvas.Pixel(x, y));
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(SkinProgressBarTest, MarqueeOnABarTooNarrowForASlotPaintsNothing) {
  MakeBar(4, 24);
  ::SendMessageA(bar, PBM_SETMARQUEE, 1, 30);
  const MemoryCanvas canvas = Paint();
  EXPECT_EQ(canvas.Differences({}, "", {}), "");
}

TEST_F(SkinProgressBarTest, TheTimerWalksTheMarqueeAndStopsWithIt) {
  TSkinProgressBar& skin = MakeBar(164, 24);
  ::ShowWindow(bar, SW_HIDE);  // no paints: the walk does not turn
  ::SendMessageA(bar, PBM_SETMARQUEE, 1, 10);
  EXPECT_TRUE(test::PumpUntil([&] { return skin.MarqueePos() >= 2; }, 2000));
  ::SendMessageA(bar, PBM_SETMARQUEE, 0, 0);
  EXPECT_FALSE(skin.MarqueeTimer().Enabled());
  const int stopped = skin.MarqueePos();
  test::PumpMessages(60);
  EXPECT_EQ(skin.MarqueePos(), stopped);
}

TEST_F(SkinProgressBarTest, ResizingRebuildsTheBlock) {
  TSkinProgressBar& skin = MakeBar(104, 24);
  SetRange(0, 100, 50);
  Paint();
  test::SetClientSize(bar, 104, 21);
  EXPECT_EQ(skin.PaintedBlocks(), 0);
  EXPECT_EQ(skin.Block().Height(), 17);
  EXPECT_EQ(skin.Block().Width(), 12);
}

TEST_F(SkinProgressBarTest, EraseIsSwallowedWithoutPainting) {
  MakeBar(104, 24);
  MemoryCanvas canvas(20, 20, kUntouched);
  EXPECT_EQ(::SendMessageA(bar, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0), 1);
  EXPECT_EQ(canvas.Differences({}, "", {}), "");
}

// The band: a border-coloured rounded outline and two white pixels inside
// it; the rest of the window is clipped away.
TEST_F(SkinProgressBarTest, FrameBandIsThreePixelsWide) {
  TSkinProgressBar& skin = MakeBar(104, 24);
  RECT window{};
  ::GetWindowRect(bar, &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  MemoryCanvas canvas(w, h, kUntouched);
  skin.DrawFrame(canvas.dc());
  const Color white = Hex(0xFFFFFF);
  for (int x : {w / 2, 5, w - 6}) {
    EXPECT_EQ(canvas.Pixel(x, 0), clSkinBorder) << x;
    EXPECT_EQ(canvas.Pixel(x, 1), white) << x;
    EXPECT_EQ(canvas.Pixel(x, 2), white) << x;
    EXPECT_EQ(canvas.Pixel(x, 3), kUntouched) << x;
    EXPECT_EQ(canvas.Pixel(x, h - 1), clSkinBorder) << x;
    EXPECT_EQ(canvas.Pixel(x, h - 3), white) << x;
    EXPECT_EQ(canvas.Pixel(x, h - 4), kUntouched) << x;
  }
  for (int y : {h / 2}) {
    EXPECT_EQ(canvas.Pixel(0, y), clSkinBorder);
    EXPECT_EQ(canvas.Pixel(2, y), white);
    EXPECT_EQ(canvas.Pixel(3, y), kUntouched);
    EXPECT_EQ(canvas.Pixel(w - 1, y), clSkinBorder);
    EXPECT_EQ(canvas.Pixel(w - 3, y), white);
    EXPECT_EQ(canvas.Pixel(w - 4, y), kUntouched);
  }
}

struct ScreenCase {
  const char* name;
  int width;  // the window, frame included
  int height;
  int position;  // of 100
};

class FrameOnScreenTest : public testing::TestWithParam<ScreenCase> {};

// What a person sees of a shown bar: the outline on all four sides, the
// band's white inside at the left margin, the first block right after the
// band. The sizes are the main window's bar at 96 and at 144 dpi.
TEST_P(FrameOnScreenTest, OutlineShowsOnAllFourSides) {
  const ScreenCase& c = GetParam();
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&icc);
  const test::TestWindow host(::CreateWindowExA(
      WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, c.width + 80, c.height + 40,
      nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr));
  ASSERT_NE(host.get(), nullptr);
  const HWND bar = test::CreateChild(PROGRESS_CLASSA, host.get(), WS_VISIBLE, 0, "",
                                     RECT{40, 20, 40 + c.width, 20 + c.height});
  SkinProgressWindow(bar);
  ::SendMessageA(bar, PBM_SETRANGE32, 0, 100);
  ::SendMessageA(bar, PBM_SETPOS, c.position, 0);
  MemoryCanvas screen(c.width, c.height, kUntouched);
  test::GrabScreen(bar, screen);

  const int w = c.width, h = c.height;
  std::string wrong;
  auto expect = [&](int x, int y, Color color) {
    if (screen.Pixel(x, y) != color)
      wrong += std::to_string(x) + "," + std::to_string(y) + " is " +
               ColorText(screen.Pixel(x, y)) + " not " + ColorText(color) + "\n";
  };
  const Color outline = Hex(0xACA899), white = Hex(0xFFFFFF);
  for (int x = 1; x < w - 1; ++x) {
    expect(x, 0, outline);
    expect(x, h - 1, outline);
  }
  for (int y = 1; y < h - 1; ++y) {
    expect(0, y, outline);
    expect(w - 1, y, outline);
    expect(1, y, white);
    expect(2, y, white);
  }
  // Right of the filled part the bar is the window colour up to the outline.
  expect(w - 2, h / 2, Hex(0xFAFAFA));
  if (c.position > 0) expect(3, h / 2, Hex(0xA4D498));  // the first block's left edge
  EXPECT_EQ(wrong, "");
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FrameOnScreenTest,
    testing::Values(ScreenCase{"Empty96Dpi", 236, 17, 0}, ScreenCase{"Half96Dpi", 236, 17, 50},
                    ScreenCase{"Half144Dpi", 486, 17, 50}, ScreenCase{"Full144Dpi", 486, 17, 100},
                    ScreenCase{"Tall", 300, 26, 30}),
    test::CaseName());

// The main window's bar as a person sees it at the screen's dpi (96 here;
// 120, 144 and 192 through tests/ui/at_dpi.sh): the outline, then the band's
// white over the whole margin of the dpi, then the first block or the
// window colour; no column of the margin left unpainted (black on the
// screen).
struct BarAtDpi {
  int dpi;
  int width;   // the window, frame included
  int height;
  int margin;  // the design's 2 pixels at this dpi
};
constexpr BarAtDpi kBarsAtDpi[] = {
    {96, 236, 17, 2}, {120, 295, 21, 3}, {144, 354, 26, 3}, {192, 472, 34, 4}};

class ProgressOnScreenTest : public testing::TestWithParam<int> {};

TEST_P(ProgressOnScreenTest, TheBandCoversTheWholeMarginAtTheScreensDpi) {
  const int ppi = test::ExpectedPixelsPerInch() ? test::ExpectedPixelsPerInch() : 96;
  ASSERT_EQ(SystemDpi(), ppi) << "the screen is not at the dpi the run asked for";
  const BarAtDpi* row = nullptr;
  for (const BarAtDpi& r : kBarsAtDpi)
    if (r.dpi == ppi) row = &r;
  ASSERT_NE(row, nullptr) << "no row for " << ppi << " dpi";
  const int position = GetParam();
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&icc);
  const int w = row->width, h = row->height;
  const test::TestWindow host(::CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 40,
                                                w + 80, h + 40, nullptr, nullptr, ::GetModuleHandleW(nullptr),
                                                nullptr));
  ASSERT_NE(host.get(), nullptr);
  const HWND bar = test::CreateChild(PROGRESS_CLASSA, host.get(), WS_VISIBLE, 0, "", RECT{40, 20, 40 + w, 20 + h});
  SkinProgressWindow(bar);
  ::SendMessageA(bar, PBM_SETRANGE32, 0, 100);
  MemoryCanvas screen(w, h, kUntouched);
  test::GrabScreen(bar, screen);
  // As in a run, the bar grows from empty (the column just right of the
  // fill is left as the last paint had it).
  ::SendMessageA(bar, PBM_SETPOS, position, 0);
  test::GrabScreen(bar, screen);

  std::string wrong;
  auto expect = [&](int x, int y, Color color) {
    if (screen.Pixel(x, y) != color)
      wrong += std::to_string(x) + "," + std::to_string(y) + " is " + ColorText(screen.Pixel(x, y)) + " not " +
               ColorText(color) + "\n";
  };
  const Color outline = Hex(0xACA899), white = Hex(0xFFFFFF);
  for (int y = 1; y < h - 1; ++y) {
    expect(0, y, outline);
    for (int x = 1; x <= row->margin; ++x) expect(x, y, white);
  }
  const int first = 1 + row->margin;  // the first column inside the margin
  expect(first, h / 2, position > 0 ? Hex(0xA4D498) : Hex(0xFAFAFA));  // the first block's left edge
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (screen.Pixel(x, y) == Hex(0x000000)) wrong += std::to_string(x) + "," + std::to_string(y) + " is black\n";
  EXPECT_EQ(wrong.substr(0, 600), "");
}

INSTANTIATE_TEST_SUITE_P(Positions, ProgressOnScreenTest, testing::Values(0, 3, 60));

TEST_F(SkinProgressBarTest, PositionAndRangeStayWithTheNativeControl) {
  bar = test::CreateChild(PROGRESS_CLASSA, host.get(), WS_VISIBLE, 0, "", RECT{10, 10, 100, 30});
  test::MessageSpy native(bar);
  SkinProgressWindow(bar);
  // Skinning gave the bar its outline: that resize reached the native bar.
  const int sizesBefore = native.Count(WM_SIZE);
  SetRange(10, 60, 35);
  ::SendMessageA(bar, PBM_SETMARQUEE, 1, 30);
  ::SendMessageA(bar, WM_NCPAINT, 1, 0);
  ::SendMessageA(bar, WM_SIZE, 0, 0);
  EXPECT_EQ(native.Count(PBM_SETRANGE32), 1);
  EXPECT_EQ(native.Count(PBM_SETPOS), 1);
  EXPECT_EQ(native.Count(PBM_SETMARQUEE), 0);
  EXPECT_EQ(native.Count(WM_NCPAINT), 0);
  EXPECT_EQ(native.Count(WM_SIZE), sizesBefore + 1);
  EXPECT_EQ(::SendMessageA(bar, PBM_GETPOS, 0, 0), 35);
  PBRANGE range{};
  ::SendMessageA(bar, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iLow, 10);
  EXPECT_EQ(range.iHigh, 60);
}

}  // namespace
}  // namespace kx
