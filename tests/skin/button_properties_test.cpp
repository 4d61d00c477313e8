// The "KXSKIN_" properties a host sets on a button-family control: the font
// they give, the atoms behind the texts, re-reading them on request, and
// which of them each class removes when its window goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/graphics.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/skin_check_box.h"
#include "skin/controls/skin_combo_box.h"
#include "skin/skin_properties.h"
#include "skin/controls/skin_radio_btn.h"
#include "skin/skin_trace.h"
#include "tests/skin/button_windows.h"
#include "tests/support/case_name.h"

namespace kx {
namespace {

// A negative character height for a point size at screen resolution, e.g. 8 points at 96 dots per
// inch gives -MulDiv(8, 96, 72) = -11, since MulDiv rounds 10.67 up.
int HeightForPoints(int points) { return -::MulDiv(points, ScreenPixelsPerInch(), 72); }

class ButtonPropertiesTest : public testing::Test {
 protected:
  // Tests install a trace sink and an exception handler that capture their locals; both are
  // cleared so nothing calls into a finished test.
  void TearDown() override {
    SetTraceSink(nullptr);
    Application().OnException = nullptr;
  }
  HWND MakeButton(DWORD style = BS_PUSHBUTTON) {
    return host.Add("BUTTON", style, "OK", RECT{10, 10, 110, 40});
  }

  test::ButtonHost host;
};

struct SizeCase {
  const char* name;
  // Hundredths of a point; 0 leaves the property unset.
  std::intptr_t hundredths;
  int points;
};

class FontSizeTest : public ButtonPropertiesTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(FontSizeTest, GivesTheNearestPointSize) {
  const HWND button = MakeButton();
  // A negative value goes in as its two's-complement bit pattern.
  if (GetParam().hundredths != 0)
    test::SetIntProperty(button, kPropFontSize, static_cast<std::uintptr_t>(GetParam().hundredths));
  SkinButtonWindow(button);
  const LOGFONTA font = test::FontOf(button);
  EXPECT_EQ(font.lfHeight, HeightForPoints(GetParam().points));
  // Without a face property the font is Tahoma.
  EXPECT_STREQ(font.lfFaceName, "Tahoma");
}

// 1050 gives 10 and 1150 gives 12, so a half rounds to the even size; an absent or negative size
// keeps 8 points.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FontSizeTest,
    testing::Values(SizeCase{"HalfDownToEven", 1050, 10}, SizeCase{"HalfUpToEven", 1150, 12},
                    SizeCase{"EightAndAHalf", 850, 8}, SizeCase{"Nearest", 1130, 11},
                    SizeCase{"AbsentKeepsEight", 0, 8}, SizeCase{"NegativeKeepsEight", -1200, 8}),
    test::CaseName());

TEST_F(ButtonPropertiesTest, FaceAndStyleComeFromTheirProperties) {
  const HWND button = MakeButton();
  test::SetAtomProperty(button, kPropFontName, "Courier New");
  // As these tests show, flag 1 gives bold and 4 underline, 2 italic and 8 strike-out.
  test::SetIntProperty(button, kPropFontFlags, 1 | 4);
  SkinButtonWindow(button);
  const LOGFONTA font = test::FontOf(button);
  EXPECT_STREQ(font.lfFaceName, "Courier New");
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_FALSE(font.lfItalic);
  EXPECT_TRUE(font.lfUnderline);
  EXPECT_FALSE(font.lfStrikeOut);
}

// After the reinitialise message the new flags are read alone: bold from the first set does not
// survive.
TEST_F(ButtonPropertiesTest, FlagsReplaceTheWholeStyle) {
  const HWND button = MakeButton();
  test::SetIntProperty(button, kPropFontFlags, 1);
  SkinButtonWindow(button);
  ASSERT_EQ(test::FontOf(button).lfWeight, FW_BOLD);
  test::SetIntProperty(button, kPropFontFlags, 2 | 8);
  ::SendMessageA(button, kSkinReinitializeMessage, 0, 0);
  const LOGFONTA font = test::FontOf(button);
  EXPECT_EQ(font.lfWeight, FW_NORMAL);
  EXPECT_TRUE(font.lfItalic);
  EXPECT_TRUE(font.lfStrikeOut);
}

TEST_F(ButtonPropertiesTest, AnAtomThatIsGoneLeavesTheFace) {
  const HWND button = MakeButton();
  test::SetAtomProperty(button, kPropFontName, "Courier New");
  ::DeleteAtom(static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(::GetPropA(button, kPropFontName))));
  SkinButtonWindow(button);
  EXPECT_STREQ(test::FontOf(button).lfFaceName, "Tahoma");
}

TEST_F(ButtonPropertiesTest, GetStrPropertyReadsTheAtomsName) {
  const HWND button = MakeButton();
  SkinButtonWindow(button);
  auto& skin = dynamic_cast<TSkinButton&>(*SkinControlOf(button));
  std::string text = "stale";
  // An absent property gives false and clears the text, so "stale" must not survive.
  EXPECT_FALSE(skin.GetStrProperty(kPropFontName, text));
  EXPECT_EQ(text, "");
  test::SetAtomProperty(button, kPropFontName, "Verdana");
  EXPECT_TRUE(skin.GetStrProperty(kPropFontName, text));
  EXPECT_EQ(text, "Verdana");
  // Removes the property and deletes its atom, as the FindAtomA check shows.
  skin.DeleteStrProperty(kPropFontName);
  EXPECT_EQ(::GetPropA(button, kPropFontName), nullptr);
  EXPECT_EQ(::FindAtomA("Verdana"), 0);
  // A dead atom still counts as a property, with an empty text.
  ::SetPropA(button, kPropFontName, reinterpret_cast<HANDLE>(std::uintptr_t{0xC123}));
  EXPECT_TRUE(skin.GetStrProperty(kPropFontName, text));
  EXPECT_EQ(text, "");
}

// The message rereads size, image, alignment and margin, and is passed on once to the native
// procedure.
TEST_F(ButtonPropertiesTest, TheReinitialiseMessageRereadsThemAndReachesTheNativeButton) {
  const HWND button = MakeButton();
  test::MessageSpy native(button);
  SkinButtonWindow(button);
  auto& skin = dynamic_cast<TSkinButton&>(*SkinControlOf(button));
  EXPECT_TRUE(skin.Glyph().Empty());
  test::SetIntProperty(button, kPropFontSize, 1400);
  test::SetAtomProperty(button, kPropBtnImage, "COMBO_E");
  test::SetIntProperty(button, kPropBtnImageAlign, 2);
  test::SetIntProperty(button, kPropBtnImageMargin, 0xFFFB);  // -5 in 16 bits
  ::SendMessageA(button, kSkinReinitializeMessage, 0, 0);
  EXPECT_EQ(test::FontOf(button).lfHeight, HeightForPoints(14));
  EXPECT_EQ(skin.Glyph().Width(), 8);
  EXPECT_EQ(skin.ImageAlign(), 2);
  EXPECT_EQ(skin.ImageMargin(), -5);
  EXPECT_EQ(native.Count(kSkinReinitializeMessage), 1);
  // Without the image property the image goes again.
  ::RemovePropA(button, kPropBtnImage);
  ::SendMessageA(button, kSkinReinitializeMessage, 0, 0);
  EXPECT_TRUE(skin.Glyph().Empty());
}

// A missing bitmap leaves no skin object and no saved procedure, and the report through
// Application().OnException names the bitmap.
TEST_F(ButtonPropertiesTest, AMissingImageLeavesTheButtonPlainAndIsReported) {
  std::string reported;
  Application().OnException = [&](const std::string& text) { reported = text; };
  const HWND button = MakeButton();
  test::SetAtomProperty(button, kPropBtnImage, "NO_SUCH_BITMAP");
  SkinButtonWindow(button);
  EXPECT_EQ(::GetPropA(button, kPropControl), nullptr);
  EXPECT_EQ(::GetPropA(button, kPropOldWndProc), nullptr);
  EXPECT_NE(reported.find("NO_SUCH_BITMAP"), std::string::npos);
}

struct FailedBuildCase {
  const char* name;
  DWORD style;
};

class FailedBuildTest : public ButtonPropertiesTest,
                        public testing::WithParamInterface<FailedBuildCase> {};

// A skin that cannot be made was never the window's: what the host set stays
// as the host set it, atoms included.
TEST_P(FailedBuildTest, LeavesTheHostsPropertiesInPlace) {
  // Swallows the missing-image report this test provokes on purpose.
  Application().OnException = [](const std::string&) {};
  const HWND button = MakeButton(GetParam().style);
  test::SetAtomProperty(button, kPropFontName, "Courier New");
  test::SetIntProperty(button, kPropFontSize, 1200);
  test::SetIntProperty(button, kPropFontFlags, 1);
  // The missing bitmap is what makes building the skin fail.
  test::SetAtomProperty(button, kPropBtnImage, "NO_SUCH_BITMAP");
  test::SetIntProperty(button, kPropBtnImageAlign, 2);
  test::SetIntProperty(button, kPropBtnImageMargin, 4);
  test::SetIntProperty(button, kPropBtnColor, 0x336699);
  test::SetIntProperty(button, kPropFocusEdge, 1);
  SkinButtonWindow(button);
  ASSERT_EQ(::GetPropA(button, kPropControl), nullptr);

  const struct {
    const char* name;
    std::uintptr_t value;
  } ints[] = {{kPropFontSize, 1200}, {kPropFontFlags, 1},   {kPropBtnImageAlign, 2},
              {kPropBtnImageMargin, 4}, {kPropBtnColor, 0x336699}, {kPropFocusEdge, 1}};
  for (const auto& p : ints) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(::GetPropA(button, p.name)), p.value) << p.name;
  }
  const struct {
    const char* name;
    const char* text;
  } atoms[] = {{kPropFontName, "Courier New"}, {kPropBtnImage, "NO_SUCH_BITMAP"}};
  // Each text property must still hold its atom and the atom must still exist.
  for (const auto& p : atoms) {
    const ATOM atom = ::FindAtomA(p.text);
    EXPECT_NE(atom, 0) << p.name;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(::GetPropA(button, p.name)), atom) << p.name;
    ::DeleteAtom(atom);  // the host's to delete
  }
}

INSTANTIATE_TEST_SUITE_P(Types, FailedBuildTest,
                         testing::Values(FailedBuildCase{"PushButton", BS_PUSHBUTTON},
                                         FailedBuildCase{"CheckBox", BS_AUTOCHECKBOX},
                                         FailedBuildCase{"RadioButton", BS_AUTORADIOBUTTON}),
                         test::CaseName());

// ---- Removal when the window goes --------------------------------------------

const char* const kHostProperties[] = {kPropFontName,      kPropFontSize,       kPropFontFlags,
                                       kPropBtnImage,      kPropBtnImageAlign,  kPropBtnImageMargin,
                                       kPropBtnColor,      kPropFocusEdge};

// The host properties still on a window when it reaches WM_NCDESTROY, after
// the skin object has gone.
class PropertyWatch {
 public:
  // Subclasses the window at construction; the watch must be made before the skin so the skin's
  // procedure runs in front of it and WM_NCDESTROY arrives here after the skin has finished.
  explicit PropertyWatch(HWND window) {
    Watches()[window] = this;
    original_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
  }
  std::vector<std::string> left;
  bool ended = false;

 private:
  // Proc is a static callback with no object, so it finds its watch through this map by window.
  static std::map<HWND, PropertyWatch*>& Watches() {
    static std::map<HWND, PropertyWatch*> watches;
    return watches;
  }
  static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    PropertyWatch* watch = Watches()[window];
    // Records the host properties still set in kHostProperties order, then drops the window from
    // the map; the watch itself lives on in the test, so the forwarding below still reaches it.
    if (msg == WM_NCDESTROY) {
      for (const char* name : kHostProperties)
        if (::GetPropA(window, name) != nullptr) watch->left.push_back(name);
      watch->ended = true;
      Watches().erase(window);
    }
    return ::CallWindowProcA(watch->original_, window, msg, wParam, lParam);
  }
  WNDPROC original_ = nullptr;
};

struct RemovalCase {
  const char* name;
  const char* className;
  DWORD style;
  void (*skin)(HWND);
  // The names expected to remain, in kHostProperties order, for comparison with the watch's list.
  std::vector<std::string> left;
};

class PropertyRemovalTest : public ButtonPropertiesTest,
                            public testing::WithParamInterface<RemovalCase> {};

TEST_P(PropertyRemovalTest, EachClassRemovesItsOwn) {
  const RemovalCase& c = GetParam();
  const HWND window = host.Add(c.className, c.style, "x", RECT{10, 10, 110, 40});
  // A face name used nowhere else, so FindAtomA afterwards tells whether its atom went with the
  // property.
  test::SetAtomProperty(window, kPropFontName, "KXTestFace");
  test::SetAtomProperty(window, kPropBtnImage, "COMBO_D");
  for (const char* name : {kPropFontSize, kPropFontFlags, kPropBtnImageAlign, kPropBtnImageMargin,
                           kPropBtnColor, kPropFocusEdge})
    test::SetIntProperty(window, name, 1);
  // Made before skinning; see the watch's constructor.
  PropertyWatch watch(window);
  c.skin(window);
  ASSERT_NE(SkinControlOf(window), nullptr);
  ::DestroyWindow(window);
  ASSERT_TRUE(watch.ended);
  EXPECT_EQ(watch.left, c.left);
  // A removed text property takes its atom with it.
  EXPECT_EQ(::FindAtomA("KXTestFace"), 0);
  const bool imageKept = std::find(c.left.begin(), c.left.end(), kPropBtnImage) != c.left.end();
  EXPECT_EQ(::FindAtomA("COMBO_D") != 0, imageKept);
  // A kept image atom is the host's to delete.
  if (imageKept) ::DeleteAtom(::FindAtomA("COMBO_D"));
}

// Each button-family class leaves only kPropFocusEdge; the combo box removes only the three font
// properties and leaves the rest.
INSTANTIATE_TEST_SUITE_P(
    Classes, PropertyRemovalTest,
    testing::Values(
        RemovalCase{"Button", "BUTTON", BS_PUSHBUTTON, SkinButtonWindow, {kPropFocusEdge}},
        RemovalCase{"CheckBox", "BUTTON", BS_AUTOCHECKBOX, SkinButtonWindow, {kPropFocusEdge}},
        RemovalCase{"RadioBtn", "BUTTON", BS_AUTORADIOBUTTON, SkinButtonWindow, {kPropFocusEdge}},
        RemovalCase{"ComboBox", "COMBOBOX", CBS_DROPDOWNLIST, SkinComboWindow,
                    {kPropBtnImage, kPropBtnImageAlign, kPropBtnImageMargin, kPropBtnColor,
                     kPropFocusEdge}}),
    test::CaseName());

// ---- Trace points --------------------------------------------------------------

// `wanted` appears in `texts` in this order, other texts between allowed.
bool InOrder(const std::vector<std::string>& texts, const std::vector<std::string>& wanted) {
  // Each search starts just after the previous match, so a name wanted twice must appear twice.
  auto at = texts.begin();
  for (const std::string& w : wanted) {
    at = std::find(at, texts.end(), w);
    if (at == texts.end()) return false;
    ++at;
  }
  return true;
}

TEST_F(ButtonPropertiesTest, ConstructionInitialisationAndDestructionAreTraced) {
  std::vector<std::string> texts;
  SetTraceSink([&](const std::string& text) { texts.push_back(text); });
  const HWND button = MakeButton();
  SkinButtonWindow(button);
  ::DestroyWindow(button);
  // Construction is traced from the most basic class to the most derived, initialisation nests the
  // base's inside the derived one's with the text property read between, and destruction runs from
  // the most derived class to the most basic.
  EXPECT_TRUE(InOrder(texts, {"INIZIO - TSkinCustomButton.Create", "FINE - TSkinCustomButton.Create",
                              "INIZIO - TSkinBitButton.Create", "FINE - TSkinBitButton.Create",
                              "INIZIO - TSkinButton.Create", "FINE - TSkinButton.Create",
                              "INIZIO - TSkinBitButton.Initialize",
                              "INIZIO - TSkinCustomButton.GetStrProperty",
                              "FINE - TSkinCustomButton.GetStrProperty",
                              "INIZIO - TSkinCustomButton.Initialize",
                              "FINE - TSkinCustomButton.Initialize",
                              "FINE - TSkinBitButton.Initialize",
                              "INIZIO - TSkinButton.Destroy", "FINE - TSkinButton.Destroy",
                              "INIZIO - TSkinBitButton.Destroy",
                              "INIZIO - TSkinCustomButton.DeleteStrProperty",
                              "FINE - TSkinCustomButton.DeleteStrProperty",
                              "FINE - TSkinBitButton.Destroy", "INIZIO - TSkinCustomButton.Destroy",
                              "FINE - TSkinCustomButton.Destroy"}))
      << testing::PrintToString(texts);
}

}  // namespace
}  // namespace kx
