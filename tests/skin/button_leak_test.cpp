// A thousand create-skin-use-paint-destroy cycles of each button-family
// control: every skin object goes with its window and the live GDI objects
// are as many as before (counted from the handle table under Wine, where
// GetGuiResources answers 0).
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "skin/controls/skin_button.h"
#include "skin/controls/skin_combo_box.h"
#include "skin/skin_properties.h"
#include "tests/skin/button_windows.h"
#include "tests/skin/gdi_census.h"
#include "tests/support/case_name.h"

namespace kx {
namespace {

constexpr int kCycles = 1000;
constexpr long kGdiSlack = 10;  // objects made once and kept (caches)

struct LeakCase {
  const char* name;
  const char* className;
  DWORD style;
  void (*skin)(HWND);
  std::function<void(HWND)> exercise;
};

class ButtonLeakTest : public testing::TestWithParam<LeakCase> {
 protected:
  void SetUp() override { test::MoveCursorAway(); }
};

TEST_P(ButtonLeakTest, CyclesLeaveNothingBehind) {
  const LeakCase& c = GetParam();
  test::ButtonHost host;
  test::MemoryCanvas canvas(120, 30, 0);
  const test::DeletionCounter deleted;
  const test::GdiCensus gdi;
  ASSERT_TRUE(gdi.Readable());

  for (int i = 0; i < kCycles; ++i) {
    // Hidden: the paths are the same, without the display's work (a hidden
    // button only sends no notification).
    const HWND w = test::CreateChild(c.className, host.get(), c.style, 0, "text", RECT{5, 5, 125, 35});
    ASSERT_NE(w, nullptr) << "cycle " << i;
    test::SetAtomProperty(w, kPropFontName, "Arial");
    test::SetIntProperty(w, kPropFontSize, 900);
    c.skin(w);
    ASSERT_NE(SkinControlOf(w), nullptr) << "cycle " << i;
    c.exercise(w);
    // What a click posts is handled, as the message loop would.
    test::DrainMessages();
    ::SendMessageA(w, WM_PAINT, 0, 0);
    test::PaintSkin(w, canvas);
    ::DestroyWindow(w);
  }

  EXPECT_EQ(deleted.count(), kCycles);
  EXPECT_EQ(::FindAtomA("Arial"), 0);  // every atom deleted with its property
  // One object left behind per cycle would be a thousand.
  EXPECT_LE(gdi.Growth(), kGdiSlack) << (gdi.FromSlots() ? "from the handle table" : "counted");
  test::ExpectGdiStillUsable(canvas.dc());
}

void Hover(HWND w) { test::MoveTo(w, 5, 5); }
void Click(HWND w) {
  test::ClickMiddle(w);
  ::SendMessageA(w, WM_CHAR, ' ', 0);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ButtonLeakTest,
    testing::Values(
        LeakCase{"Button", "BUTTON", BS_PUSHBUTTON, SkinButtonWindow, Click},
        LeakCase{"DefaultButtonWithImage", "BUTTON", BS_DEFPUSHBUTTON,
                 [](HWND w) {
                   test::SetAtomProperty(w, kPropBtnImage, "COMBO_E");
                   SkinButtonWindow(w);
                 },
                 [](HWND w) {
                   ::SetFocus(w);
                   ::EnableWindow(w, FALSE);
                 }},
        LeakCase{"CheckBox", "BUTTON", BS_AUTOCHECKBOX, SkinButtonWindow,
                 [](HWND w) {
                   Click(w);
                   ::SetFocus(w);
                 }},
        LeakCase{"RadioButton", "BUTTON", BS_AUTORADIOBUTTON, SkinButtonWindow,
                 [](HWND w) {
                   Click(w);
                   ::EnableWindow(w, FALSE);
                 }},
        LeakCase{"ComboBox", "COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, SkinComboWindow,
                 [](HWND w) {
                   Hover(w);
                   ::SetFocus(w);
                   ::ReleaseCapture();
                 }}),
    test::CaseName());

}  // namespace
}  // namespace kx
