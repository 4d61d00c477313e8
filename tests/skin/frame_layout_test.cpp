// The frame's geometry: hit zones, caption-button slots, the button area's
// width, the client rectangle, the scrolling caption and the tracking limits.
#include <gtest/gtest.h>

#include "skin/frame/frame_layout.h"

namespace kx {
namespace {

// Right and bottom one past the last pixel: columns 100..399, rows 100..299.
constexpr FrameRect kWindow{100, 100, 400, 300};

struct HitCase {
  int flags;
  FramePoint point;
  int expected;
};

class FrameHitTestTable : public ::testing::TestWithParam<HitCase> {};

TEST_P(FrameHitTestTable, AnswersTheZoneUnderThePoint) {
  const HitCase& c = GetParam();
  EXPECT_EQ(FrameHitTestAt(kWindow, c.point, c.flags), c.expected)
      << "flags " << c.flags << " at " << c.point.x << "," << c.point.y;
}

INSTANTIATE_TEST_SUITE_P(
    Sizable, FrameHitTestTable,
    ::testing::Values(
        // Corners reach 6 pixels from both edges.
        HitCase{15, {100, 100}, kHitTopLeft}, HitCase{15, {105, 105}, kHitTopLeft},
        HitCase{15, {100, 299}, kHitBottomLeft}, HitCase{15, {105, 295}, kHitBottomLeft},
        HitCase{15, {399, 100}, kHitTopRight}, HitCase{15, {395, 105}, kHitTopRight},
        HitCase{15, {399, 299}, kHitBottomRight}, HitCase{15, {395, 295}, kHitBottomRight},
        // One pixel past a corner zone is an edge.
        HitCase{15, {106, 100}, kHitTop}, HitCase{15, {100, 106}, kHitLeft},
        HitCase{15, {394, 100}, kHitTop}, HitCase{15, {399, 106}, kHitRight},
        HitCase{15, {100, 294}, kHitLeft}, HitCase{15, {106, 299}, kHitBottom},
        // Edges reach 4 pixels; the right and bottom are measured from one
        // past the last pixel.
        HitCase{15, {103, 200}, kHitLeft}, HitCase{15, {104, 200}, kHitClient},
        HitCase{15, {397, 200}, kHitRight}, HitCase{15, {396, 200}, kHitClient},
        HitCase{15, {250, 103}, kHitTop}, HitCase{15, {250, 104}, kHitCaption},
        HitCase{15, {250, 297}, kHitBottom}, HitCase{15, {250, 296}, kHitClient},
        // The caption band is 20 pixels from the top.
        HitCase{15, {250, 119}, kHitCaption}, HitCase{15, {250, 120}, kHitClient},
        HitCase{15, {390, 110}, kHitCaption}));

INSTANTIATE_TEST_SUITE_P(
    NotSizable, FrameHitTestTable,
    ::testing::Values(
        // Close only: no sizing zones at all.
        HitCase{2, {100, 100}, kHitCaption}, HitCase{2, {399, 119}, kHitCaption},
        HitCase{2, {100, 200}, kHitClient}, HitCase{2, {399, 299}, kHitClient},
        HitCase{2, {250, 298}, kHitClient}, HitCase{2, {250, 120}, kHitClient},
        // Without a caption bar the top 20 pixels still drag the window.
        HitCase{FrameNoCaption | 2, {250, 110}, kHitCaption},
        HitCase{FrameNoCaption | 15, {250, 110}, kHitCaption},
        HitCase{FrameNoCaption | 15, {100, 100}, kHitTopLeft},
        HitCase{FrameNone | 15, {399, 200}, kHitRight}));

struct ButtonCase {
  int flags;
  int icon;
  bool hammerShown;
  FramePoint point;
  int expected;
};

class CaptionButtonTable : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(CaptionButtonTable, AnswersTheButtonUnderThePoint) {
  const ButtonCase& c = GetParam();
  const CaptionButtonQuery query{c.flags, c.icon, c.hammerShown};
  EXPECT_EQ(CaptionButtonAtPoint(kWindow, c.point, query), c.expected)
      << "flags " << c.flags << " at " << c.point.x << "," << c.point.y;
}

INSTANTIATE_TEST_SUITE_P(
    Slots, CaptionButtonTable,
    ::testing::Values(
        // 15-pixel slots from 3 pixels inside the right edge: close 382..396,
        // maximize 367..381, minimize 352..366.
        ButtonCase{15, 0, false, {396, 110}, kCaptionClose},
        ButtonCase{15, 0, false, {382, 110}, kCaptionClose},
        ButtonCase{15, 0, false, {397, 110}, kCaptionNone},
        ButtonCase{15, 0, false, {381, 110}, kCaptionMaximize},
        ButtonCase{15, 0, false, {367, 110}, kCaptionMaximize},
        ButtonCase{15, 0, false, {366, 110}, kCaptionMinimize},
        ButtonCase{15, 0, false, {352, 110}, kCaptionMinimize},
        ButtonCase{15, 0, false, {351, 110}, kCaptionNone},
        // Rows strictly between 3 and 17 below the top.
        ButtonCase{15, 0, false, {390, 103}, kCaptionNone},
        ButtonCase{15, 0, false, {390, 104}, kCaptionClose},
        ButtonCase{15, 0, false, {390, 116}, kCaptionClose},
        ButtonCase{15, 0, false, {390, 117}, kCaptionNone},
        // Close only; and a close button without FrameClose answers nothing.
        ButtonCase{2, 0, false, {390, 110}, kCaptionClose},
        ButtonCase{2, 0, false, {375, 110}, kCaptionNone},
        ButtonCase{0, 0, false, {390, 110}, kCaptionNone},
        // Close and maximize: minimize does not take a slot.
        ButtonCase{FrameClose | FrameMaximize, 0, false, {360, 110}, kCaptionNone}));

INSTANTIATE_TEST_SUITE_P(
    HammerAndIcon, CaptionButtonTable,
    ::testing::Values(
        // The hammer sits 10 pixels left of the last window button: 357..371
        // after close alone, 327..341 after all three.
        ButtonCase{2 | 0x200, 0, true, {371, 110}, kCaptionHammer},
        ButtonCase{2 | 0x200, 0, true, {357, 110}, kCaptionHammer},
        ButtonCase{2 | 0x200, 0, true, {372, 110}, kCaptionNone},
        ButtonCase{2 | 0x200, 0, true, {356, 110}, kCaptionNone},
        ButtonCase{15 | 0x010, 0, true, {335, 110}, kCaptionHammer},
        ButtonCase{15 | 0x010, 0, false, {335, 110}, kCaptionNone},
        // The "ICON" zone: columns 3..21 from the left edge, with FrameClose.
        ButtonCase{2, 1, false, {103, 110}, kCaptionIcon},
        ButtonCase{2, 1, false, {121, 110}, kCaptionIcon},
        ButtonCase{2, 1, false, {102, 110}, kCaptionNone},
        ButtonCase{2, 1, false, {122, 110}, kCaptionNone},
        ButtonCase{2, 0, false, {110, 110}, kCaptionNone},
        ButtonCase{0, 1, false, {110, 110}, kCaptionNone},
        ButtonCase{2, 1, false, {110, 120}, kCaptionNone}));

TEST(CaptionButtonsWidth, AddsASlotPerButtonAndTheSeparators) {
  EXPECT_EQ(CaptionButtonsWidthFor(2, 12), 25);
  EXPECT_EQ(CaptionButtonsWidthFor(15, 12), 55);
  EXPECT_EQ(CaptionButtonsWidthFor(FrameClose | FrameMaximize, 12), 40);
  EXPECT_EQ(CaptionButtonsWidthFor(2 | 0x020, 12), 46);
  EXPECT_EQ(CaptionButtonsWidthFor(15 | 0x200, 12), 76);
  // An empty bitmap lays out at width 0.
  EXPECT_EQ(CaptionButtonsWidthFor(15, 0), 19);
}

TEST(FrameClientRect, LeavesABorderAndTheCaption) {
  const FrameRect window{10, 20, 310, 220};
  const FrameRect withCaption = FrameClientRect(window, 15);
  EXPECT_EQ(withCaption.left, 13);
  EXPECT_EQ(withCaption.top, 40);
  EXPECT_EQ(withCaption.right, 307);
  EXPECT_EQ(withCaption.bottom, 217);
  const FrameRect noCaption = FrameClientRect(window, FrameNoCaption | 15);
  EXPECT_EQ(noCaption.top, 23);
  EXPECT_EQ(noCaption.left, 13);
  const FrameRect none = FrameClientRect(window, FrameNone | 15);
  EXPECT_EQ(none.left, 10);
  EXPECT_EQ(none.top, 20);
  EXPECT_EQ(none.right, 310);
  EXPECT_EQ(none.bottom, 220);
}

// The 3-pixel border, 20-pixel caption and 15-pixel button slots of the
// design, scaled to the window's dpi (halves away from zero).
TEST(FrameAtAnotherDpi, ScalesTheBorderTheCaptionAndTheButtonSlots) {
  const FrameRect window{0, 0, 600, 400};
  struct Row {
    int dpi, border, caption;
  };
  const Row rows[] = {{96, 3, 20}, {120, 4, 25}, {144, 5, 30}, {192, 6, 40}};
  for (const Row& r : rows) {
    const FrameRect client = FrameClientRect(window, 15, r.dpi);
    EXPECT_EQ(client.left, r.border) << r.dpi;
    EXPECT_EQ(client.top, r.caption) << r.dpi;
    EXPECT_EQ(client.right, 600 - r.border) << r.dpi;
    EXPECT_EQ(FrameClientTop(FrameNoCaption, r.dpi), r.border) << r.dpi;
    EXPECT_EQ(FrameHitTestAt(window, FramePoint{300, r.caption - 1}, 0, r.dpi), kHitCaption) << r.dpi;
    EXPECT_EQ(FrameHitTestAt(window, FramePoint{300, r.caption}, 0, r.dpi), kHitClient) << r.dpi;
  }
  // At 144 dpi the close slot is the 23 columns left of the 5-pixel border
  // (572 to 594), in the rows strictly between 5 and 26 (3 and 17 at 96).
  CaptionButtonQuery query;
  query.flags = FrameClose;
  struct Point {
    int x, y, expected;
  };
  const Point points[] = {{594, 6, kCaptionClose},  {572, 25, kCaptionClose}, {580, 15, kCaptionClose},
                          {595, 15, kCaptionNone},  {571, 15, kCaptionNone},  {580, 5, kCaptionNone},
                          {580, 26, kCaptionNone}};
  for (const Point& p : points)
    EXPECT_EQ(CaptionButtonAtPoint(window, FramePoint{p.x, p.y}, query, 144), p.expected) << p.x << "," << p.y;
  EXPECT_EQ(CaptionButtonsWidthFor(FrameClose, 13, 144), 13 + 5 + 15);
}

TEST(ScrolledCaption, EntersAtTheRightAndComesRound) {
  EXPECT_EQ(ScrolledCaptionLeft(8, 100, 150, 0), 100);
  EXPECT_EQ(ScrolledCaptionLeft(8, 100, 150, 5), 95);
  EXPECT_EQ(ScrolledCaptionLeft(8, 100, 150, 245), -145);
  EXPECT_EQ(ScrolledCaptionLeft(8, 100, 150, 250), 100);
  EXPECT_EQ(ScrolledCaptionLeft(8, 100, 150, 255), 95);
}

TEST(ScrolledCaption, NoCycleOnAWindowTooNarrow) {
  // The text's right end can never pass the left: no division by zero.
  EXPECT_EQ(ScrolledCaptionLeft(8, -20, 20, 35), 8);
  EXPECT_EQ(ScrolledCaptionLeft(8, -20, 5, 35), 8);
}

struct TrackingCase {
  const char* name;
  TrackingSizes proposed;
  TrackingSizes host;
  TrackingSizes expected;
};

class TrackingTable : public ::testing::TestWithParam<TrackingCase> {};

TEST_P(TrackingTable, Limits) {
  const TrackingCase& c = GetParam();
  const TrackingSizes got = LimitTracking(c.proposed, c.host);
  EXPECT_EQ(got.minWidth, c.expected.minWidth) << c.name;
  EXPECT_EQ(got.minHeight, c.expected.minHeight) << c.name;
  EXPECT_EQ(got.maxWidth, c.expected.maxWidth) << c.name;
  EXPECT_EQ(got.maxHeight, c.expected.maxHeight) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    MinimumAndHost, TrackingTable,
    ::testing::Values(
        TrackingCase{"raised to 132 x 23", {50, 10, 900, 700}, {}, {132, 23, 900, 700}},
        TrackingCase{"larger kept", {200, 50, 900, 700}, {}, {200, 50, 900, 700}},
        TrackingCase{"width alone", {112, 27, 900, 700}, {}, {132, 27, 900, 700}},
        TrackingCase{"host minimum", {50, 10, 900, 700}, {300, 40, 0, 0}, {300, 40, 900, 700}},
        TrackingCase{"host minimum below the floor", {50, 10, 900, 700}, {100, 10, 0, 0},
                     {132, 23, 900, 700}},
        TrackingCase{"host maximum", {50, 10, 900, 700}, {0, 0, 500, 400}, {132, 23, 500, 400}},
        TrackingCase{"host maximum not positive", {50, 10, 900, 700}, {0, 0, -1, 0},
                     {132, 23, 900, 700}}));

}  // namespace
}  // namespace kx
