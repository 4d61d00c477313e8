// A thousand create-skin-paint-destroy cycles of each control: every skin
// object is deleted and the live GDI objects are as many as before (counted
// from the handle table under Wine, where GetGuiResources answers 0).
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "skin/draw/paint_canvas.h"
#include "skin/controls/skin_edit_box.h"
#include "skin/controls/skin_progress_bar.h"
#include "tests/skin/gdi_census.h"
#include "tests/skin/memory_canvas.h"
#include "tests/skin/skin_windows.h"
#include "tests/support/case_name.h"

namespace kx {
namespace {

constexpr int kCycles = 1000;
constexpr long kGdiSlack = 10;  // objects made once and kept (caches)

struct LeakCase {
  const char* name;
  const char* className;
  DWORD exStyle;
  std::function<void(HWND)> skin;
  std::function<void(HWND)> exercise;
};

class SkinLeakTest : public testing::TestWithParam<LeakCase> {};

TEST_P(SkinLeakTest, CyclesLeaveNothingBehind) {
  const LeakCase& c = GetParam();
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&icc);
  test::TestWindow host(test::CreateHostWindow());
  test::MemoryCanvas canvas(120, 30, 0);
  const test::DeletionCounter deleted;
  const test::GdiCensus gdi;
  ASSERT_TRUE(gdi.Readable());

  for (int i = 0; i < kCycles; ++i) {
    // Hidden: the paths are the same, without the display's work.
    const HWND w = test::CreateChild(c.className, host.get(), 0, c.exStyle, "text",
                                     RECT{5, 5, 125, 35});
    ASSERT_NE(w, nullptr) << "cycle " << i;
    c.skin(w);
    ::SendMessageA(w, WM_NCPAINT, 1, 0);
    ::SendMessageA(w, WM_PAINT, 0, 0);
    RECT client{};
    ::GetClientRect(w, &client);
    PaintSkinControl(w, canvas.dc(), client);
    c.exercise(w);
    ::DestroyWindow(w);
  }

  EXPECT_EQ(deleted.count(), kCycles);
  // One object left behind per cycle would be a thousand.
  EXPECT_LE(gdi.Growth(), kGdiSlack) << (gdi.FromSlots() ? "from the handle table" : "counted");
  test::ExpectGdiStillUsable(canvas.dc());
}

INSTANTIATE_TEST_SUITE_P(
    Controls, SkinLeakTest,
    testing::Values(
        LeakCase{"EditBox", "EDIT", WS_EX_CLIENTEDGE, SkinEditWindow,
                 [](HWND w) { ::SendMessageA(w, WM_SETFOCUS, 0, 0); }},
        LeakCase{"ProgressBar", PROGRESS_CLASSA, 0, SkinProgressWindow,
                 [](HWND w) {
                   ::SendMessageA(w, PBM_SETPOS, 60, 0);
                   ::SendMessageA(w, PBM_SETMARQUEE, 1, 30);  // destroyed with its timer running
                 }}),
    test::CaseName());

}  // namespace
}  // namespace kx
