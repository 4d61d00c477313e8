/*
 * Tests how skins are attached to windows. SkinWindowByClass picks a skin class from the exact
 * window class name and the button style. The creation hook skins new controls only below a
 * subclassed ancestor. SkinWindow subclasses a frame once and undoes it on WM_DESTROY, and
 * StartSkinHook and StopSkinHook count the hook's users. Raw Win32 windows come from TopLevel and
 * Child, while framework controls come from a form built from kHostForm, whose Handle call
 * registers the framework's window classes.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/form.h"
#include "framework/graphic_controls.h"
#include "framework/std_controls.h"
#include "skin/skin_assign.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/skin_check_box.h"
#include "skin/controls/skin_control.h"
#include "skin/controls/skin_edit_box.h"
#include "skin/skin_properties.h"
#include "skin/controls/skin_radio_btn.h"
#include "skin/subclass.h"
#include "tests/skin/skin_windows.h"

namespace kx {
namespace {

using Window = test::TestWindow;

// A plain visible top-level window of the system STATIC class to parent the test controls; it
// starts unskinned.
HWND TopLevel() {
  return CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

HWND Child(const char* cls, HWND parent, DWORD style) {
  return CreateWindowExA(0, cls, "x", WS_CHILD | WS_VISIBLE | style, 5, 5, 80, 24, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// A window counts as skinned when its kPropControl property is set, checked apart from
// SkinControlOf.
bool Skinned(HWND w) { return GetPropA(w, kPropControl) != nullptr; }

// A form from an inline description, so that the framework's classes exist.
class TfmHost : public TForm {
  KX_CLASS(TfmHost, TForm)
 public:
  TfmHost(TComponent* owner, std::string text) : TForm(owner), text_(std::move(text)) {}

 protected:
  // The form reads its layout from this text rather than a resource, so each test gets the
  // hierarchy of kHostForm.
  std::string DescriptionText() override { return text_; }

 private:
  std::string text_;
};

// The panels nest two deep, so PrepareSkinPanel can be seen to reach the edit in the inner one.
// The button, check box, radio button and progress bar sit outside both panels.
const char* const kHostForm = R"(object fmHost: TfmHost
  ClientWidth = 300
  ClientHeight = 200
  object btnPlain: TButton
    Caption = 'Ok'
  end
  object chkPlain: TCheckBox
    Top = 30
  end
  object rbPlain: TRadioButton
    Left = 120
    Top = 30
  end
  object barPlain: TProgressBar
    Left = 120
    Top = 0
  end
  object pnlOuter: TPanel
    Top = 60
    Width = 200
    Height = 100
    object lblNote: TLabel
      Caption = 'note'
    end
    object pnlInner: TPanel
      Top = 30
      Width = 150
      Height = 50
      object edtName: TEdit
        Left = 4
        Top = 4
      end
    end
  end
end)";

class SkinAssignTest : public ::testing::Test {
 protected:
  // Each test gets a fresh form; tests that need the framework's window classes call Handle on it
  // first.
  TFormPtr<TfmHost> form = MakeForm<TfmHost>(nullptr, kHostForm);
};

TEST_F(SkinAssignTest, ChoosesTheSkinByExactClassNameAndButtonType) {
  Window host(TopLevel());
  form->Handle();  // the framework's classes (and the common controls) are registered now
  struct Row {
    const char* cls;
    DWORD style;
    const char* expected;  // skin class, or nullptr for none
  };
  // The lookup goes by the class name exactly as the system reports it, so the system BUTTON class
  // gets no skin. Framework button classes are split by style, and group boxes and owner-drawn
  // buttons stay unskinned.
  const Row rows[] = {
      {"BUTTON", BS_PUSHBUTTON, nullptr},  // the system reports it as "Button"
      {"TButton", BS_PUSHBUTTON, "TSkinButton"},
      {"TButton", BS_DEFPUSHBUTTON, "TSkinButton"},
      {"TButton", BS_AUTOCHECKBOX, "TSkinCheckBox"},
      {"TButton", BS_AUTORADIOBUTTON, "TSkinRadioBtn"},
      {"TButton", BS_GROUPBOX, nullptr},
      {"TButton", BS_OWNERDRAW, nullptr},
      {"TCheckBox", BS_PUSHBUTTON, "TSkinButton"},
      {"TCheckBox", BS_3STATE, "TSkinCheckBox"},
      {"TCheckBox", BS_GROUPBOX, nullptr},
      {"TRadioButton", BS_RADIOBUTTON, "TSkinRadioBtn"},
      {"TEdit", 0, "TSkinEditBox"},
      {"msctls_progress32", 0, "TSkinProgressBar"},
      {"STATIC", 0, nullptr},
  };
  for (const Row& r : rows) {
    Window child(Child(r.cls, host.get(), r.style));
    ASSERT_TRUE(child.get()) << r.cls;
    SkinWindowByClass(child.get());
    TSkinControl* skin = SkinControlOf(child.get());
    if (!r.expected) {
      EXPECT_EQ(skin, nullptr) << r.cls << " style " << r.style;
      EXPECT_FALSE(Skinned(child.get())) << r.cls;
      continue;
    }
    ASSERT_NE(skin, nullptr) << r.cls << " style " << r.style;
    // typeid names differ between compilers, so the expected skin class is only searched for as a
    // substring.
    const std::string name = typeid(*skin).name();
    EXPECT_NE(name.find(r.expected), std::string::npos) << r.cls << " got " << name;
    SkinWindowByClass(child.get());  // a second time changes nothing
    EXPECT_EQ(SkinControlOf(child.get()), skin);
  }
}

TEST_F(SkinAssignTest, TheHookSkinsLaterControlsOnlyUnderASubclassedAncestor) {
  form->Handle();
  Window skinnedTop(TopLevel());
  SkinWindow(skinnedTop.get());
  Window markedTop(TopLevel());
  SetPropA(markedTop.get(), kPropSkinWnd, reinterpret_cast<HANDLE>(1));  // like the main window

  Window underSkinned(Child("TButton", skinnedTop.get(), BS_PUSHBUTTON));
  // An unskinned STATIC between the skinned top and the button shows that the ancestor need not be
  // the direct parent.
  Window deeper(Child("STATIC", skinnedTop.get(), 0));
  Window underDeeper(Child("TButton", deeper.get(), BS_PUSHBUTTON));
  Window underMarked(Child("TButton", markedTop.get(), BS_PUSHBUTTON));
  EXPECT_TRUE(Skinned(underSkinned.get()));
  EXPECT_TRUE(Skinned(underDeeper.get()));
  // The kPropSkinWnd mark alone, without the subclassing SkinWindow does, is not enough for the
  // hook.
  EXPECT_FALSE(Skinned(underMarked.get()));
  EXPECT_TRUE(HasSkinnedAncestor(underDeeper.get()));
  EXPECT_FALSE(HasSkinnedAncestor(underMarked.get()));
}

TEST_F(SkinAssignTest, SkinWindowSkinsOnceAndItsFrameLetsGoOnDestroy) {
  Window host(TopLevel());
  Window button(Child("TButton", host.get(), BS_PUSHBUTTON));
  // Taken before skinning, so the test can check that the second SkinWindow does not store
  // SkinFrameWndProc over it.
  const WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(host.get(), GWLP_WNDPROC));
  SkinWindow(host.get());
  SkinWindow(host.get());
  EXPECT_EQ(GetOldWndProc(host.get()), original);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(host.get(), GWLP_WNDPROC)), SkinFrameWndProc);
  EXPECT_TRUE(GetPropA(host.get(), kPropSkinWnd));
  EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(host.get(), "WFLAG")), 15);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(host.get(), "WID")), -1);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(host.get(), "WCOLOR")), -1);
  EXPECT_TRUE(Skinned(button.get()));
  // WM_DESTROY goes through the frame first: afterwards the marks are gone.
  SendMessageA(host.get(), WM_DESTROY, 0, 0);
  EXPECT_FALSE(GetPropA(host.get(), kPropSkinWnd));
  EXPECT_FALSE(GetPropA(host.get(), kPropOldWndProc));
  // With the original procedure back, later messages no longer pass through the frame.
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(host.get(), GWLP_WNDPROC)), original);
}

// The engine has already started the hook once, so balanced start and stop pairs on top of that
// leave it installed.
TEST_F(SkinAssignTest, HookNeedsAsManyStopsAsStarts) {
  ASSERT_TRUE(SkinHookInstalled());  // the engine's own start
  StartSkinHook();
  StopSkinHook();
  EXPECT_TRUE(SkinHookInstalled());
  StartSkinHook();
  StartSkinHook();
  StopSkinHook();
  StopSkinHook();
  EXPECT_TRUE(SkinHookInstalled());
}

TEST_F(SkinAssignTest, TheLastStopRemovesTheHookAndOneStartPutsItBack) {
  ASSERT_TRUE(SkinHookInstalled());  // the engine's own start
  // The engine's start stays for the tests after this one, whatever fails.
  struct Restore {
    ~Restore() {
      // Restarts only when this test left the hook removed, so the engine's single start is not
      // doubled.
      if (!SkinHookInstalled()) StartSkinHook();
    }
  } restore;
  Window top(TopLevel());
  SkinWindow(top.get());

  StartSkinHook();
  StopSkinHook();
  StopSkinHook();  // as many stops as starts, the engine's included
  EXPECT_FALSE(SkinHookInstalled());
  Window unhooked(Child("TButton", top.get(), BS_PUSHBUTTON));
  EXPECT_FALSE(Skinned(unhooked.get()));  // nothing watches creation any more

  StopSkinHook();  // without a hook: nothing, the count stays at zero
  StartSkinHook();
  EXPECT_TRUE(SkinHookInstalled());
  Window hooked(Child("TButton", top.get(), BS_PUSHBUTTON));
  EXPECT_TRUE(Skinned(hooked.get()));
  // One start, so one stop removes it again.
  StopSkinHook();
  EXPECT_FALSE(SkinHookInstalled());
  Window unhookedAgain(Child("TButton", top.get(), BS_PUSHBUTTON));
  EXPECT_FALSE(Skinned(unhookedAgain.get()));
}

TEST_F(SkinAssignTest, PrepareSkinPanelFlattensPanelsAndSkinsTheirControls) {
  form->Handle();
  auto* outer = dynamic_cast<TPanel*>(form->FindComponent("pnlOuter"));
  auto* inner = dynamic_cast<TPanel*>(form->FindComponent("pnlInner"));
  auto* edit = dynamic_cast<TEdit*>(form->FindComponent("edtName"));
  auto* label = dynamic_cast<TLabel*>(form->FindComponent("lblNote"));
  ASSERT_TRUE(outer && inner && edit && label);
  // Called on the outer panel only; the inner panel and its edit are reached through it.
  PrepareSkinPanel(*outer);
  for (TPanel* p : {outer, inner}) {
    EXPECT_EQ(p->BevelOuter(), bvNone) << p->Name();
    EXPECT_EQ(p->Font().Name(), "Tahoma") << p->Name();
    // The panels get no skin control of their own, only their bevel and font change.
    EXPECT_FALSE(Skinned(p->Handle())) << p->Name();
  }
  TSkinControl* skin = SkinControlOf(edit->Handle());
  ASSERT_NE(skin, nullptr);
  EXPECT_NE(dynamic_cast<TSkinEditBox*>(skin), nullptr);
  EXPECT_NE(skin->Hook(), nullptr);  // the framework's dispatch is hooked too
  EXPECT_EQ(label->Font().Name(), "Tahoma");  // it follows its parent's font
  // Controls outside the panel stay as they were.
  auto* button = dynamic_cast<TButton*>(form->FindComponent("btnPlain"));
  EXPECT_FALSE(Skinned(button->Handle()));
}

TEST_F(SkinAssignTest, FrameworkControlsGetTheirDispatchHooked) {
  auto* button = dynamic_cast<TButton*>(form->FindComponent("btnPlain"));
  SkinFrameworkControl(*button);
  TSkinControl* skin = SkinControlOf(button->Handle());
  ASSERT_NE(skin, nullptr);
  // A non-null Hook means the skin also intercepts the framework's dispatch, as in the panel test.
  EXPECT_NE(skin->Hook(), nullptr);
}

}  // namespace
}  // namespace kx
