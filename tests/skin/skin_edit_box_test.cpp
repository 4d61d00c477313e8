// The skinned edit box: frame removal, the flat two-pixel frame, select-all
// on focus.
#include "skin/controls/skin_edit_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/gdi_handles.h"
#include "skin/draw/skin_palette.h"
#include "skin/skin_properties.h"
#include "skin/draw/system_color.h"
#include "tests/skin/color_text.h"
#include "tests/skin/memory_canvas.h"
#include "tests/skin/skin_windows.h"
#include "tests/support/case_name.h"

namespace kx {
namespace {

using test::Hex;

// Every canvas starts in this colour, so any pixel still holding it was never painted.
constexpr Color kUntouched = Hex(0xFF00FF);
// Makes the window recompute its non-client area (WM_NCCALCSIZE) without moving, resizing or
// activating it.
constexpr UINT kFrameChanged = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

// Each test gets a host window. MakeEdit adds an edit child at a fixed 120 x 24 rectangle inside
// it.
class SkinEditBoxTest : public testing::Test {
 protected:
  void SetUp() override { host = test::TestWindow(test::CreateHostWindow()); }
  HWND MakeEdit(DWORD style, DWORD exStyle, const char* text = "hello") {
    return test::CreateChild("EDIT", host.get(), WS_VISIBLE | ES_AUTOHSCROLL | style, exStyle, text,
                             RECT{10, 10, 130, 34});
  }
  // Skins the window, then fetches the attached object. The result is null if that object is not a
  // TSkinEditBox.
  TSkinEditBox* Skin(HWND edit) {
    SkinEditWindow(edit);
    return dynamic_cast<TSkinEditBox*>(SkinControlOf(edit));
  }
  static SIZE WindowSize(HWND w) {
    RECT r{};
    ::GetWindowRect(w, &r);
    return {r.right - r.left, r.bottom - r.top};
  }
  // The frame painted into a picture of the window's size.
  static std::string FrameDifferences(TSkinEditBox& skin, Color face, bool* whole) {
    const SIZE size = WindowSize(skin.Handle());
    test::MemoryCanvas canvas(size.cx, size.cy, kUntouched);
    *whole = skin.DrawFrame(canvas.dc());
    std::vector<std::string> rows(size.cy, std::string(size.cx, '.'));
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) {
        const int ring = std::min(std::min(x, y),
                                  std::min<int>(size.cx - 1 - x, size.cy - 1 - y));
        rows[y][x] = ring == 0 ? 'B' : ring == 1 ? 'W' : '.';
      }
    }
    return canvas.Differences(rows, "BW", {clSkinBorder, ResolveColor(face)});
  }

  test::TestWindow host;
};

struct FrameCase {
  const char* name;
  const char* className;
  DWORD style;
  DWORD exStyle;
  bool hadFrame;
};

class FrameRemovalTest : public SkinEditBoxTest, public testing::WithParamInterface<FrameCase> {};

// The WS_BORDER bit right after creation must match the row, since a native EDIT has already
// dropped it. After skinning, both frame styles are gone from the window, and HadFrame alone keeps
// whether there was one.
TEST_P(FrameRemovalTest, TakesTheNativeBorderAwayAndRemembersIt) {
  const FrameCase& c = GetParam();
  const HWND edit = test::CreateChild(c.className, host.get(), WS_VISIBLE | c.style, c.exStyle, "x",
                                     RECT{10, 10, 130, 34});
  ASSERT_EQ(::GetWindowLongA(edit, GWL_STYLE) & WS_BORDER, c.style & WS_BORDER);
  TSkinEditBox* skin = Skin(edit);
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->HadFrame(), c.hadFrame);
  EXPECT_EQ(::GetWindowLongA(edit, GWL_STYLE) & WS_BORDER, 0);
  EXPECT_EQ(::GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);

  // The next frame computation makes the non-client band two pixels wide,
  // or none at all for an edit box that had no border.
  ::SetWindowPos(edit, nullptr, 0, 0, 0, 0, kFrameChanged);
  RECT client{};
  ::GetClientRect(edit, &client);
  const SIZE size = WindowSize(edit);
  // The frame is taken off both sides, so the client area is 2 * kEditFrameWidth smaller in each
  // direction. A window that had no frame loses nothing.
  const int band = c.hadFrame ? 2 * kEditFrameWidth : 0;
  EXPECT_EQ(client.right, size.cx - band);
  EXPECT_EQ(client.bottom, size.cy - band);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, FrameRemovalTest,
    // A native edit control takes WS_BORDER off its style itself; another
    // toolkit's text box (here a static window) keeps it for the skin.
    testing::Values(FrameCase{"ClientEdge", "EDIT", 0, WS_EX_CLIENTEDGE, true},
                    FrameCase{"Border", "STATIC", WS_BORDER, 0, true},
                    FrameCase{"Both", "STATIC", WS_BORDER, WS_EX_CLIENTEDGE, true},
                    FrameCase{"None", "EDIT", 0, 0, false}),
    test::CaseName());

// With no scroll bar the two rings cover the whole band, and DrawFrame reports the frame as whole.
TEST_F(SkinEditBoxTest, FrameIsABorderLineWithAWindowLineInside) {
  const HWND edit = MakeEdit(0, WS_EX_CLIENTEDGE);
  TSkinEditBox* skin = Skin(edit);
  ::SetWindowPos(edit, nullptr, 0, 0, 0, 0, kFrameChanged);
  bool whole = false;
  EXPECT_EQ(FrameDifferences(*skin, clSkinWindow, &whole), "");
  EXPECT_TRUE(whole);
}

// A disabled window uses the disabled face colour for the inner ring. The outer ring stays the
// border colour.
TEST_F(SkinEditBoxTest, ADisabledEditBoxHasTheDisabledFaceInside) {
  const HWND edit = MakeEdit(WS_DISABLED, WS_EX_CLIENTEDGE);
  TSkinEditBox* skin = Skin(edit);
  ::SetWindowPos(edit, nullptr, 0, 0, 0, 0, kFrameChanged);
  bool whole = false;
  EXPECT_EQ(FrameDifferences(*skin, clSkinFaceDisabled, &whole), "");
}

// With no frame to restore, DrawFrame paints nothing and returns false. The pixel checked stays
// untouched.
TEST_F(SkinEditBoxTest, WithoutANativeBorderThereIsNoFrameToPaint) {
  const HWND edit = MakeEdit(0, 0);
  TSkinEditBox* skin = Skin(edit);
  test::MemoryCanvas canvas(120, 24, kUntouched);
  EXPECT_FALSE(skin->DrawFrame(canvas.dc()));
  EXPECT_EQ(canvas.Pixel(0, 10), kUntouched);
}

// With a vertical scroll bar, DrawFrame returns false: the frame is not whole. It still paints
// both rings on the left and on the right.
TEST_F(SkinEditBoxTest, AScrollBarIsLeftToTheNativeControl) {
  const HWND edit = MakeEdit(ES_MULTILINE | WS_VSCROLL, WS_EX_CLIENTEDGE);
  TSkinEditBox* skin = Skin(edit);
  ::SetWindowPos(edit, nullptr, 0, 0, 0, 0, kFrameChanged);
  RECT client{};
  ::GetClientRect(edit, &client);
  const SIZE size = WindowSize(edit);
  test::MemoryCanvas canvas(size.cx, size.cy, kUntouched);
  EXPECT_FALSE(skin->DrawFrame(canvas.dc()));
  EXPECT_EQ(canvas.Pixel(0, size.cy / 2), clSkinBorder);
  EXPECT_EQ(canvas.Pixel(1, size.cy / 2), clSkinWindow);
  // Right of the client area lies the scroll bar: the frame paint leaves it
  // alone, and the frame goes on round it.
  const int scrollBarLeft = client.right + kEditFrameWidth;
  const int scrollBarRight = scrollBarLeft + ::GetSystemMetrics(SM_CXVSCROLL);
  // The scroll bar must end exactly at the inner edge of the right frame, with no gap between
  // them.
  ASSERT_EQ(scrollBarRight, size.cx - kEditFrameWidth);
  for (int x = scrollBarLeft; x < scrollBarRight; ++x)
    EXPECT_EQ(canvas.Pixel(x, size.cy / 2), kUntouched) << x;
  EXPECT_EQ(canvas.Pixel(size.cx - 2, size.cy / 2), clSkinWindow);
  EXPECT_EQ(canvas.Pixel(size.cx - 1, size.cy / 2), clSkinBorder);
}

struct ScrollCase {
  const char* name;
  DWORD style;
  DWORD exStyle;
  int frame;  // the flat frame's width on each side
};

class ScrollBarPlaceTest : public SkinEditBoxTest, public testing::WithParamInterface<ScrollCase> {};

// The scroll bars stand between the client area and the flat frame: inside
// the window, where the native control draws and hit-tests them.
TEST_P(ScrollBarPlaceTest, ScrollBarsStayInsideTheWindow) {
  const ScrollCase& c = GetParam();
  const HWND edit = MakeEdit(ES_MULTILINE | c.style, c.exStyle, "one\r\ntwo\r\nthree\r\nfour");
  Skin(edit);
  ::SetWindowPos(edit, nullptr, 0, 0, 0, 0, kFrameChanged);
  RECT window{};
  ::GetWindowRect(edit, &window);
  RECT client{};
  ::GetClientRect(edit, &client);
  const int vertical = (c.style & WS_VSCROLL) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int horizontal = (c.style & WS_HSCROLL) ? ::GetSystemMetrics(SM_CYHSCROLL) : 0;
  EXPECT_EQ(client.right, (window.right - window.left) - 2 * c.frame - vertical);
  EXPECT_EQ(client.bottom, (window.bottom - window.top) - 2 * c.frame - horizontal);

  // Each scroll bar's object id is paired with the style bit that creates it. Bars the row does
  // not ask for are skipped.
  const std::pair<LONG, DWORD> bars[] = {{OBJID_VSCROLL, WS_VSCROLL}, {OBJID_HSCROLL, WS_HSCROLL}};
  for (const auto& [object, style] : bars) {
    if (!(c.style & style)) continue;
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetScrollBarInfo(edit, object, &info)) << object;
    const RECT& bar = info.rcScrollBar;
    EXPECT_GE(bar.left, window.left + c.frame) << object;
    EXPECT_GE(bar.top, window.top + c.frame) << object;
    EXPECT_LE(bar.right, window.right - c.frame) << object;
    EXPECT_LE(bar.bottom, window.bottom - c.frame) << object;
    EXPECT_GT(bar.right, bar.left) << object;
    EXPECT_GT(bar.bottom, bar.top) << object;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bars, ScrollBarPlaceTest,
    testing::Values(ScrollCase{"Vertical", WS_VSCROLL, WS_EX_CLIENTEDGE, 2},
                    ScrollCase{"Horizontal", WS_HSCROLL, WS_EX_CLIENTEDGE, 2},
                    ScrollCase{"Both", WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, 2},
                    ScrollCase{"VerticalWithoutFrame", WS_VSCROLL, 0, 0}),
    test::CaseName());

// RDW_FRAME with RDW_UPDATENOW repaints the non-client area at once. The pixels are then read from
// the window's whole DC, not a memory copy.
TEST_F(SkinEditBoxTest, TheWindowShowsTheFrameOnScreen) {
  const HWND edit = MakeEdit(0, WS_EX_CLIENTEDGE);
  Skin(edit);
  ::SetWindowPos(edit, nullptr, 0, 0, 0, 0, kFrameChanged);
  ::RedrawWindow(edit, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  const WindowDC dc = WindowDC::Whole(edit);
  const SIZE size = WindowSize(edit);
  EXPECT_EQ(::GetPixel(dc.get(), 0, size.cy / 2), clSkinBorder);
  EXPECT_EQ(::GetPixel(dc.get(), 1, size.cy / 2), clSkinWindow);
  EXPECT_EQ(::GetPixel(dc.get(), size.cx / 2, size.cy - 1), clSkinBorder);
}

struct FocusCase {
  const char* name;
  LONG_PTR userData;
  DWORD selStart;
  DWORD selEnd;
};

class SelectOnFocusTest : public SkinEditBoxTest, public testing::WithParamInterface<FocusCase> {};

// Focus is first moved to the other edit box, so the later SetFocus sends a real WM_SETFOCUS. A
// user data of 0 selects all of "hello" (0 to 5). Any other value keeps the 1 to 2 selection made
// before.
TEST_P(SelectOnFocusTest, UserDataDecides) {
  const FocusCase& c = GetParam();
  const HWND other = MakeEdit(0, 0, "other");
  const HWND edit = MakeEdit(0, WS_EX_CLIENTEDGE, "hello");
  Skin(edit);
  ::SetWindowLongPtrA(edit, GWLP_USERDATA, c.userData);
  ::SetFocus(other);
  ::SendMessageA(edit, EM_SETSEL, 1, 2);
  ::SetFocus(edit);
  ASSERT_EQ(::GetFocus(), edit);
  DWORD start = 0, end = 0;
  ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, c.selStart);
  EXPECT_EQ(end, c.selEnd);
}

INSTANTIATE_TEST_SUITE_P(
    UserData, SelectOnFocusTest,
    testing::Values(FocusCase{"ZeroSelectsAll", 0, 0, 5}, FocusCase{"NonZeroKeeps", 1, 1, 2}),
    test::CaseName());

// Each message in the list still reaches the native control at least once. The skin's state does
// not follow focus or enable here.
TEST_F(SkinEditBoxTest, FocusEnableEraseAndPaintStayNative) {
  const HWND edit = MakeEdit(0, WS_EX_CLIENTEDGE);
  test::MessageSpy native(edit);
  TSkinEditBox* skin = Skin(edit);
  const UINT passed[] = {WM_ENABLE, WM_SETFOCUS, WM_KILLFOCUS, WM_ERASEBKGND, WM_PAINT,
                         kSkinReinitializeMessage};
  for (UINT msg : passed) ::SendMessageA(edit, msg, 0, 0);
  for (UINT msg : passed) EXPECT_GE(native.Count(msg), 1) << msg;  // a native paint erases too
  EXPECT_EQ(skin->State(), 0);  // what the constructor found

  // Its own non-client messages never reach the native control.
  ::SetWindowPos(edit, nullptr, 0, 0, 0, 0, kFrameChanged);
  ::SendMessageA(edit, WM_NCPAINT, 1, 0);
  // The frame recomputation and the non-client paint sent right above are both handled by the skin
  // alone.
  EXPECT_EQ(native.Count(WM_NCCALCSIZE), 0);
  EXPECT_EQ(native.Count(WM_NCPAINT), 0);
}

// Skinning the same window again returns the object attached first, with its remembered frame
// intact.
TEST_F(SkinEditBoxTest, SkinningTwiceKeepsTheFirstObject) {
  const HWND edit = MakeEdit(0, WS_EX_CLIENTEDGE);
  TSkinEditBox* first = Skin(edit);
  EXPECT_EQ(Skin(edit), first);
  EXPECT_TRUE(first->HadFrame());
}

}  // namespace
}  // namespace kx
