// Which skin a native button gets by its type, on plain windows and on the
// framework's own controls.
#include <gtest/gtest.h>

#include <string>

#include "framework/form.h"
#include "framework/std_controls.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/skin_check_box.h"
#include "skin/controls/skin_combo_box.h"
#include "skin/controls/skin_delphi.h"
#include "skin/draw/skin_palette.h"
#include "skin/skin_properties.h"
#include "skin/controls/skin_radio_btn.h"
#include "tests/skin/button_windows.h"

namespace kx {
namespace {

enum class Kind { None, Button, CheckBox, RadioBtn, ComboBox };

// No object, or an object of none of the four classes, gives Kind::None.
Kind KindOf(HWND window) {
  TSkinControl* object = SkinControlOf(window);
  if (object == nullptr) return Kind::None;
  if (dynamic_cast<TSkinButton*>(object)) return Kind::Button;
  if (dynamic_cast<TSkinCheckBox*>(object)) return Kind::CheckBox;
  if (dynamic_cast<TSkinRadioBtn*>(object)) return Kind::RadioBtn;
  if (dynamic_cast<TSkinComboBox*>(object)) return Kind::ComboBox;
  return Kind::None;
}

class ButtonWindowTest : public testing::Test {
 protected:
  test::ButtonHost host;
};

TEST_F(ButtonWindowTest, TheButtonTypeChoosesTheSkinClass) {
  // Indexed by the style's low four bits, the button type.
  const Kind expected[16] = {Kind::Button,   Kind::Button,   Kind::CheckBox, Kind::CheckBox,
                             Kind::RadioBtn, Kind::CheckBox, Kind::CheckBox, Kind::None,
                             Kind::None,     Kind::RadioBtn, Kind::None,     Kind::None,
                             Kind::None,     Kind::None,     Kind::None,     Kind::None};
  for (DWORD type = 0; type < 16; ++type) {
    const HWND button = host.Add("BUTTON", type, "b", RECT{10, 10, 110, 40});
    // The native button turns a user button into a push button when it is
    // created: the type is put back, the skin decides by what it reads.
    ::SetWindowLongA(button, GWL_STYLE, (::GetWindowLongA(button, GWL_STYLE) & ~0xF) | type);
    SkinButtonWindow(button);
    EXPECT_EQ(KindOf(button), expected[type]) << type;
    const bool skinned = expected[type] != Kind::None;
    // Left native: neither object nor procedure of the engine.
    EXPECT_EQ(::GetPropA(button, kPropControl) != nullptr, skinned) << type;
    EXPECT_EQ(::GetPropA(button, kPropOldWndProc) != nullptr, skinned) << type;
    if (skinned) {
      // Every skinned button gets WS_TABSTOP.
      EXPECT_NE(::GetWindowLongA(button, GWL_STYLE) & WS_TABSTOP, 0) << type;
    }
    ::DestroyWindow(button);
  }
}

// Skinning again, even through the combo box function, keeps the first object.
TEST_F(ButtonWindowTest, AWindowKeepsTheSkinObjectItHas) {
  const HWND button = host.Add("BUTTON", BS_PUSHBUTTON, "b", RECT{10, 10, 110, 40});
  SkinButtonWindow(button);
  TSkinControl* first = SkinControlOf(button);
  SkinButtonWindow(button);
  SkinComboWindow(button);
  EXPECT_EQ(SkinControlOf(button), first);
}

// ---- The framework's controls --------------------------------------------------

class TfmButtons : public TForm {
  KX_CLASS(TfmButtons, TForm)
 public:
  explicit TfmButtons(TComponent* owner) : TForm(owner) {}
  // Null until BindFields links them to the objects made from the description.
  TButton* btnGo = nullptr;
  TCheckBox* chkAgree = nullptr;
  TRadioButton* rbOne = nullptr;
  TRadioButton* rbTwo = nullptr;
  TComboBox* cbxPick = nullptr;

 protected:
  // rbOne starts checked, which the radio test relies on.
  std::string DescriptionText() override {
    return "object fmButtons: TfmButtons\n"
           "  Left = 0\n  Top = 0\n"
           "  ClientWidth = 300\n"
           "  ClientHeight = 200\n"
           "  object btnGo: TButton\n"
           "    Left = 10\n    Top = 10\n    Width = 80\n    Height = 25\n    Caption = 'Go'\n"
           "  end\n"
           "  object chkAgree: TCheckBox\n"
           "    Left = 10\n    Top = 45\n    Width = 120\n    Height = 17\n    Caption = 'Agree'\n"
           "  end\n"
           "  object rbOne: TRadioButton\n"
           "    Left = 10\n    Top = 70\n    Width = 120\n    Height = 17\n    Caption = 'One'\n"
           "    Checked = True\n"
           "  end\n"
           "  object rbTwo: TRadioButton\n"
           "    Left = 10\n    Top = 95\n    Width = 120\n    Height = 17\n    Caption = 'Two'\n"
           "  end\n"
           "  object cbxPick: TComboBox\n"
           "    Left = 10\n    Top = 120\n    Width = 145\n    Height = 21\n"
           "  end\n"
           "end";
  }
  void BindFields() override {
    Bind(btnGo, "btnGo");
    Bind(chkAgree, "chkAgree");
    Bind(rbOne, "rbOne");
    Bind(rbTwo, "rbTwo");
    Bind(cbxPick, "cbxPick");
  }
};

class FrameworkButtonsTest : public testing::Test {
 protected:
  void SetUp() override {
    test::MoveCursorAway();
    form = MakeForm<TfmButtons>(nullptr);
    form->SetVisible(true);
    for (TWinControl* c : {static_cast<TWinControl*>(form->btnGo),
                           static_cast<TWinControl*>(form->chkAgree),
                           static_cast<TWinControl*>(form->rbOne),
                           static_cast<TWinControl*>(form->rbTwo)}) {
      // Push, check and radio buttons all go through SkinButtonWindow, which chooses the class by
      // type.
      Skin(*c, SkinButtonWindow);
    }
    Skin(*form->cbxPick, SkinComboWindow);
    // Counters for the handlers, so the tests can tell that each click was reported exactly once.
    form->btnGo->OnClick = [this](TComponent*) { ++clicks.go; };
    form->chkAgree->OnClick = [this](TComponent*) { ++clicks.agree; };
    form->rbTwo->OnClick = [this](TComponent*) { ++clicks.two; };
  }
  // What the engine's skinning by class does for a framework control.
  static void Skin(TWinControl& control, void (*skinWindow)(HWND)) {
    skinWindow(control.Handle());
    // Only a control that got a skin object is hooked to the framework.
    if (TSkinControl* object = SkinControlOf(control.Handle())) HookFrameworkControl(*object, control);
  }

  struct {
    int go = 0;
    int agree = 0;
    int two = 0;
  } clicks;
  TFormPtr<TfmButtons> form;
};

TEST_F(FrameworkButtonsTest, TheirWindowClassesGetTheSkinsOfTheirTypes) {
  EXPECT_EQ(KindOf(form->btnGo->Handle()), Kind::Button);
  EXPECT_EQ(KindOf(form->chkAgree->Handle()), Kind::CheckBox);
  EXPECT_EQ(KindOf(form->rbOne->Handle()), Kind::RadioBtn);
  EXPECT_EQ(KindOf(form->cbxPick->Handle()), Kind::ComboBox);
  // The hook shows the framework control was joined to its skin object.
  EXPECT_NE(SkinControlOf(form->btnGo->Handle())->Hook(), nullptr);
}

TEST_F(FrameworkButtonsTest, AClickReachesTheButtonsHandlerOnce) {
  test::ClickMiddle(form->btnGo->Handle());
  ::SendMessageA(form->btnGo->Handle(), WM_CHAR, ' ', 0);
  // The mouse click and the space each count once.
  EXPECT_EQ(clicks.go, 2);
}

TEST_F(FrameworkButtonsTest, TheCheckBoxTogglesAndReportsOnce) {
  ASSERT_FALSE(form->chkAgree->Checked());
  test::ClickMiddle(form->chkAgree->Handle());
  // Lets what the click posted be handled before checking.
  test::PumpMessages(30);
  EXPECT_TRUE(form->chkAgree->Checked());
  EXPECT_EQ(clicks.agree, 1);
}

TEST_F(FrameworkButtonsTest, TheRadioButtonsFormOneGroup) {
  ASSERT_TRUE(form->rbOne->Checked());
  // The cursor is placed over the button first and taken away afterwards, so the click lands on it
  // and no hot state lasts into the next test.
  test::MoveCursorOver(form->rbTwo->Handle());
  test::ClickMiddle(form->rbTwo->Handle());
  test::PumpMessages(30);
  test::MoveCursorAway();
  EXPECT_TRUE(form->rbTwo->Checked());
  EXPECT_FALSE(form->rbOne->Checked());
  EXPECT_EQ(clicks.two, 1);
}

TEST_F(FrameworkButtonsTest, TheComboBoxPaintsItsSkin) {
  const HWND combo = form->cbxPick->Handle();
  // The skin's border colour at (0, 5) shows the skin, not the native combo box, painted there.
  EXPECT_EQ(test::ScreenPixel(combo, 0, 5), clSkinBorder);
}

}  // namespace
}  // namespace kx
