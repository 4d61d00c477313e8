// Skins on the framework's own controls: messages the framework delivers
// straight to a control's dispatch method reach the skin object too.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>

#include "framework/form.h"
#include "framework/std_controls.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/skin_delphi.h"
#include "skin/controls/skin_edit_box.h"
#include "skin/controls/skin_progress_bar.h"
#include "tests/skin/skin_windows.h"

namespace kx {
namespace {

using test::ProbeCell;
using test::ProbeOf;
using test::TProbeSkin;

constexpr UINT kWatched = WM_USER + 9;
constexpr UINT kConsumed = WM_USER + 10;

class TfmSkinHost : public TForm {
  KX_CLASS(TfmSkinHost, TForm)
 public:
  explicit TfmSkinHost(TComponent* owner) : TForm(owner) {}
  TEdit* edtName = nullptr;
  TProgressBar* barProgress = nullptr;

 protected:
  std::string DescriptionText() override {
    return "object fmSkinHost: TfmSkinHost\n"
           "  ClientWidth = 300\n"
           "  ClientHeight = 200\n"
           "  object edtName: TEdit\n"
           "    Left = 10\n    Top = 10\n    Width = 120\n    Height = 21\n"
           "  end\n"
           "  object barProgress: TProgressBar\n"
           "    Left = 10\n    Top = 50\n    Width = 110\n    Height = 26\n"
           "  end\n"
           "end";
  }
  void BindFields() override {
    Bind(edtName, "edtName");
    Bind(barProgress, "barProgress");
  }
};

// The framework's dispatch, counted: installed before the skin's hook, so
// the hook keeps it and the framework's own handling runs behind it.
struct CountingDispatch {
  TWndMethod next;
  int* seen;
  void operator()(TMessage& m) {
    if (m.Msg == kWatched || m.Msg == kConsumed || m.Msg == PBM_SETMARQUEE) ++*seen;
    next(m);
  }
};

class FrameworkHookTest : public testing::Test {
 protected:
  void SetUp() override {
    form = MakeForm<TfmSkinHost>(nullptr);
    edit = form->edtName;
    edit->WindowProc = CountingDispatch{edit->WindowProc, &frameworkSeen};
    const HWND w = edit->Handle();
    ASSERT_TRUE(AttachSkinControl(w, ProbeCell(w, log)));
    probe = ProbeOf(w);
    probe->onMessage = [](TProbeSkin&, UINT msg, WPARAM, LPARAM, LRESULT& result) {
      if (msg != kConsumed) return false;
      result = 5;
      return true;
    };
    HookFrameworkControl(*probe, *edit);
  }
  int SkinSeen(UINT msg) const {
    int n = 0;
    for (UINT m : log.handled) n += m == msg ? 1 : 0;
    return n;
  }

  int frameworkSeen = 0;
  TProbeSkin::Log log;  // before the form: the skin object dies with the form's windows
  TFormPtr<TfmSkinHost> form;
  TEdit* edit = nullptr;
  TProbeSkin* probe = nullptr;
};

TEST_F(FrameworkHookTest, EachPathIsSeenOnceBySkinAndOnceByFramework) {
  edit->Perform(kWatched, 0, 0);
  EXPECT_EQ(SkinSeen(kWatched), 1);
  EXPECT_EQ(frameworkSeen, 1);
  ::SendMessageA(edit->Handle(), kWatched, 0, 0);
  EXPECT_EQ(SkinSeen(kWatched), 2);
  EXPECT_EQ(frameworkSeen, 2);
  EXPECT_EQ(probe->NestingCount(), 0);
}

TEST_F(FrameworkHookTest, AMessageTheSkinConsumesNeverReachesTheFramework) {
  EXPECT_EQ(edit->Perform(kConsumed, 0, 0), 5);
  EXPECT_EQ(frameworkSeen, 0);
}

TEST_F(FrameworkHookTest, OneHookPerObject) {
  TSkinDelphi* hook = probe->Hook();
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(&hook->Control(), edit);
  HookFrameworkControl(*probe, *edit);
  EXPECT_EQ(probe->Hook(), hook);
  edit->Perform(kWatched, 0, 0);
  EXPECT_EQ(frameworkSeen, 1);  // not a second hook in the chain
}

TEST_F(FrameworkHookTest, DestructionPutsTheDispatchMethodBack) {
  edit->DestroyHandle();
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_NE(edit->WindowProc.target<CountingDispatch>(), nullptr);
  edit->Perform(kWatched, 0, 0);
  EXPECT_EQ(frameworkSeen, 1);
}

TEST(FrameworkSkinTest, EditAndProgressBarOfTheFrameworkTakeTheirSkins) {
  auto form = MakeForm<TfmSkinHost>(nullptr);
  TEdit& edit = *form->edtName;
  TProgressBar& bar = *form->barProgress;
  char name[32] = {};
  ::GetClassNameA(edit.Handle(), name, sizeof name);
  EXPECT_STREQ(name, "TEdit");
  ::GetClassNameA(bar.Handle(), name, sizeof name);
  EXPECT_STREQ(name, "TProgressBar");

  SkinEditWindow(edit.Handle());
  SkinProgressWindow(bar.Handle());
  auto* editSkin = dynamic_cast<TSkinEditBox*>(SkinControlOf(edit.Handle()));
  auto* barSkin = dynamic_cast<TSkinProgressBar*>(SkinControlOf(bar.Handle()));
  ASSERT_NE(editSkin, nullptr);
  ASSERT_NE(barSkin, nullptr);
  HookFrameworkControl(*editSkin, edit);
  HookFrameworkControl(*barSkin, bar);
  EXPECT_TRUE(editSkin->HadFrame());
  EXPECT_EQ(::GetWindowLongA(edit.Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);

  // The framework's own calls go through the skinned window.
  bar.SetPosition(40);
  EXPECT_EQ(bar.Position(), 40);
  EXPECT_EQ(bar.Perform(PBM_SETMARQUEE, 1, 30), 0);
  EXPECT_TRUE(barSkin->Marquee());
  EXPECT_EQ(barSkin->MarqueeTimer().Interval(), 30u);
  bar.Perform(PBM_SETMARQUEE, 0, 0);
  EXPECT_FALSE(barSkin->Marquee());
  // The form's destruction takes the skins along (no crash, no hook left).
}

TEST(FrameworkSkinTest, PbmSetMarqueeNeverReachesTheNativeBar) {
  int seen = 0;
  auto form = MakeForm<TfmSkinHost>(nullptr);
  TProgressBar& bar = *form->barProgress;
  bar.WindowProc = CountingDispatch{bar.WindowProc, &seen};
  SkinProgressWindow(bar.Handle());
  HookFrameworkControl(*SkinControlOf(bar.Handle()), bar);
  bar.Perform(PBM_SETMARQUEE, 1, 30);
  ::SendMessageA(bar.Handle(), PBM_SETMARQUEE, 0, 0);
  EXPECT_EQ(seen, 0);
}

// A button whose storage outlives it: when it is freed its bytes are zeroed
// and kept, so that anything written into the freed control shows.
class TKeptButton : public TButton {
 public:
  using TButton::TButton;
  static void* operator new(std::size_t size) {
    if (size > sizeof storage || inUse) throw std::bad_alloc();
    inUse = true;
    std::fill(std::begin(storage), std::end(storage), 0xA5);
    return storage;
  }
  static void operator delete(void* p, std::size_t size) {
    std::fill(static_cast<unsigned char*>(p), static_cast<unsigned char*>(p) + size, 0);
    freedSize = size;
    inUse = false;
  }
  // The bytes written since the button was freed.
  static std::size_t WrittenAfterFree() {
    return static_cast<std::size_t>(
        std::count_if(storage, storage + freedSize, [](unsigned char b) { return b != 0; }));
  }

  alignas(16) static inline unsigned char storage[4096];
  static inline bool inUse = false;
  static inline std::size_t freedSize = 0;
};

TEST(FrameworkSkinTest, AClickThatFreesItsFormLeavesTheFreedButtonAlone) {
  const test::DeletionCounter deleted;
  auto form = MakeForm<TfmSkinHost>(nullptr);
  auto* button = new TKeptButton(form.get());  // the form owns it
  button->SetParent(form.get());
  button->SetBounds(150, 10, 80, 25);
  button->SetCaption("Go");
  bool clicked = false;
  button->OnClick = [&](TComponent*) {
    clicked = true;
    form.reset();  // the host is done with the form, from inside the click
  };
  const HWND window = button->Handle();
  SkinButtonWindow(window);
  ASSERT_NE(SkinControlOf(window), nullptr);
  HookFrameworkControl(*SkinControlOf(window), *button);
  ::ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
  ASSERT_TRUE(::IsWindowVisible(window));

  // The space bar clicks through the skin: the click arrives while the skin
  // object still holds two of the button's messages.
  ::SendMessageA(window, WM_CHAR, ' ', 0);

  EXPECT_TRUE(clicked);
  EXPECT_EQ(form, nullptr);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_GT(TKeptButton::freedSize, 0u);
  EXPECT_EQ(TKeptButton::WrittenAfterFree(), 0u);
  EXPECT_EQ(deleted.count(), 1);  // the skin object went once the messages returned
}

}  // namespace
}  // namespace kx
