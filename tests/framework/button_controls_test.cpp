// Push buttons, check boxes and radio buttons: the window each one makes,
// the clicks it reports and the state a check box keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/form.h"
#include "framework/std_controls.h"

namespace kx {
namespace {

// The constructor registers the name "Clicked" so that each OnClick = Clicked entry in the
// description binds to this method; every click then appends its sender to clicks, in order, so a
// test compares the exact list of senders. The check box and the radio button sit between btnPlain
// and btnThird, so the arrow-key test has something to step over.
class TfmButtons : public TForm {
  KX_CLASS(TfmButtons, TForm)
 public:
  explicit TfmButtons(TComponent* owner) : TForm(owner) {
    Handler("Clicked", &TfmButtons::Clicked);
  }
  void Clicked(TComponent* sender) { clicks.push_back(sender); }
  // Looks a control up by its description name and casts it to TWinControl without a check; every
  // name the tests pass belongs to a windowed control.
  TWinControl* Control(const char* name) { return static_cast<TWinControl*>(FindComponent(name)); }
  std::vector<TComponent*> clicks;

 protected:
  std::string DescriptionText() override {
    return "object f: TfmButtons\n"
           "  ClientWidth = 300\n"
           "  ClientHeight = 200\n"
           "  object btnGo: TButton\n"
           "    Left = 8\n"
           "    Top = 8\n"
           "    Caption = 'Go'\n"
           "    Default = True\n"
           "    OnClick = Clicked\n"
           "  end\n"
           "  object btnPlain: TButton\n"
           "    Left = 8\n"
           "    Top = 40\n"
           "    Caption = 'Plain'\n"
           "    OnClick = Clicked\n"
           "  end\n"
           "  object chkAgree: TCheckBox\n"
           "    Left = 8\n"
           "    Top = 72\n"
           "    Caption = 'Agree'\n"
           "    OnClick = Clicked\n"
           "  end\n"
           "  object rbOne: TRadioButton\n"
           "    Left = 8\n"
           "    Top = 96\n"
           "    Caption = 'One'\n"
           "    OnClick = Clicked\n"
           "  end\n"
           "  object btnThird: TButton\n"
           "    Left = 8\n"
           "    Top = 120\n"
           "    Caption = 'Third'\n"
           "    OnClick = Clicked\n"
           "  end\n"
           "  object edtNote: TEdit\n"
           "    Left = 8\n"
           "    Top = 152\n"
           "  end\n"
           "end";
  }
};

// The class name is read into a zeroed 64-byte buffer, so a longer name comes back cut short and a
// failed call gives an empty string.
std::string WindowClass(HWND w) {
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

// The tests mask the style with 0xF to read the BS_ button type, which lives in those low bits for
// push, default push, check box and radio button alike.
LONG Style(HWND w) { return GetWindowLongA(w, GWL_STYLE); }

TEST(ButtonControlTest, EachKindMakesItsOwnButtonWindowAndReportsItsClicks) {
  struct Row {
    const char* name;
    const char* windowClass;
    LONG type;  // the BS_ type in the style's low bits
    bool tabStop;
    // The sizes each control takes when its description gives only Left and Top.
    int width, height;
  };
  // An unchecked radio button leaves the tab stop to the checked one of its
  // group: the system control clears it.
  const Row rows[] = {
      {"btnGo", "TButton", BS_DEFPUSHBUTTON, true, 75, 25},
      {"btnPlain", "TButton", BS_PUSHBUTTON, true, 75, 25},
      {"chkAgree", "TCheckBox", BS_AUTOCHECKBOX, true, 97, 17},
      {"rbOne", "TRadioButton", BS_AUTORADIOBUTTON, false, 113, 17},
  };
  auto form = MakeForm<TfmButtons>(nullptr);
  form->Show();
  for (const Row& r : rows) {
    TWinControl* c = form->Control(r.name);
    ASSERT_NE(c, nullptr) << r.name;
    const HWND w = c->Handle();
    EXPECT_EQ(WindowClass(w), r.windowClass) << r.name;
    EXPECT_EQ(Style(w) & 0xF, r.type) << r.name;
    EXPECT_EQ((Style(w) & WS_TABSTOP) != 0, r.tabStop) << r.name;
    EXPECT_EQ(c->Width(), r.width) << r.name;
    EXPECT_EQ(c->Height(), r.height) << r.name;
    // Cleared for each row, so only this row's click is counted.
    form->clicks.clear();
    // BM_CLICK goes through the system control itself, so the click has to travel from the
    // control's notification back to the framework's handler; on the check box and the radio
    // button it also sets the check.
    SendMessageA(w, BM_CLICK, 0, 0);
    EXPECT_EQ(form->clicks, std::vector<TComponent*>{c}) << r.name;
  }
}

TEST(ButtonControlTest, TheDefaultMarkFollowsTheProperty) {
  auto form = MakeForm<TfmButtons>(nullptr);
  form->Show();
  auto* go = static_cast<TButton*>(form->Control("btnGo"));
  // False first, then true, so the button ends in the state its description gave it; each state is
  // read back both through the property and from the window's style.
  const std::pair<bool, LONG> rows[] = {{false, BS_PUSHBUTTON}, {true, BS_DEFPUSHBUTTON}};
  for (const auto& [isDefault, type] : rows) {
    go->SetDefault(isDefault);
    EXPECT_EQ(go->Default(), isDefault);
    EXPECT_EQ(Style(go->Handle()) & 0xF, type) << isDefault;
  }
}

// The dialog manager's rule: the focused push button looks like the default
// one and Enter presses it; elsewhere the default button has the look back.
TEST(ButtonControlTest, TheDefaultLookFollowsTheFocusAmongPushButtons) {
  auto form = MakeForm<TfmButtons>(nullptr);
  form->Show();
  auto* go = static_cast<TButton*>(form->Control("btnGo"));
  auto* plain = static_cast<TButton*>(form->Control("btnPlain"));
  auto* third = static_cast<TButton*>(form->Control("btnThird"));
  struct Row {
    const char* focus;
    std::vector<LONG> looks;  // btnGo, btnPlain, btnThird
    TButton* enter;           // what Enter presses
  };
  // Short names that keep the table of expected looks readable.
  constexpr LONG P = BS_PUSHBUTTON, D = BS_DEFPUSHBUTTON;
  // In this order: each row starts from the look the row before left.
  const Row rows[] = {
      {"btnPlain", {P, D, P}, plain}, {"btnThird", {P, P, D}, third}, {"chkAgree", {D, P, P}, go},
      {"btnPlain", {P, D, P}, plain}, {"edtNote", {D, P, P}, go},     {"btnThird", {P, P, D}, third},
      {"btnGo", {D, P, P}, go},
  };
  // The Default property stays on btnGo in every row; only the look moves. ASSERT makes sure the
  // focus really moved before the styles are read, because the looks depend on it.
  for (const Row& r : rows) {
    form->Control(r.focus)->SetFocus();
    ASSERT_EQ(GetFocus(), form->Control(r.focus)->Handle()) << r.focus;
    const std::vector<LONG> looks = {Style(go->Handle()) & 0xF, Style(plain->Handle()) & 0xF,
                                     Style(third->Handle()) & 0xF};
    EXPECT_EQ(looks, r.looks) << r.focus;
    EXPECT_TRUE(go->Default()) << r.focus;
    EXPECT_FALSE(plain->Default() || third->Default()) << r.focus;
    form->clicks.clear();
    // Posted rather than sent, so Enter reaches the window through the message loop that
    // ProcessMessages runs. It presses the focused push button, or btnGo when the focus is on the
    // check box or the edit box.
    PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
    Application().ProcessMessages();
    EXPECT_EQ(form->clicks, std::vector<TComponent*>{r.enter}) << r.focus;
  }
}

// Right and Down step forward through btnGo, btnPlain and btnThird, and Left and Up step back,
// wrapping at both ends. For example, Right on btnThird lands on btnGo, and Left on btnGo lands on
// btnThird. The check box and the radio button in between are skipped.
TEST(ButtonControlTest, ArrowKeysMoveAmongThePushButtonsRoundTheEnds) {
  auto form = MakeForm<TfmButtons>(nullptr);
  form->Show();
  struct Row {
    const char* from;
    WPARAM key;
    const char* to;
  };
  const Row rows[] = {
      {"btnGo", VK_RIGHT, "btnPlain"},  {"btnPlain", VK_RIGHT, "btnThird"}, {"btnThird", VK_RIGHT, "btnGo"},
      {"btnGo", VK_DOWN, "btnPlain"},   {"btnThird", VK_DOWN, "btnGo"},     {"btnGo", VK_LEFT, "btnThird"},
      {"btnThird", VK_LEFT, "btnPlain"}, {"btnPlain", VK_UP, "btnGo"},
      // The edit box takes its arrows itself.
      {"edtNote", VK_RIGHT, "edtNote"}, {"edtNote", VK_UP, "edtNote"},
  };
  // Each row sets the focus, posts one key, runs the loop, then checks where the focus landed.
  for (const Row& r : rows) {
    form->Control(r.from)->SetFocus();
    form->clicks.clear();
    PostMessageA(GetFocus(), WM_KEYDOWN, r.key, 0);
    Application().ProcessMessages();
    EXPECT_EQ(GetFocus(), form->Control(r.to)->Handle()) << r.from << " " << r.key;
    EXPECT_TRUE(form->clicks.empty()) << r.from << " " << r.key;  // moving presses nothing
  }
}

// The check state must live in the control, not only in its window. After DestroyHandle, Checked()
// still answers true with no window, and Handle() makes a new window that reports BST_CHECKED.
TEST(ButtonControlTest, AClickedCheckKeepsItsStateInANewWindow) {
  auto form = MakeForm<TfmButtons>(nullptr);
  form->Show();
  for (const char* name : {"chkAgree", "rbOne"}) {
    auto* box = static_cast<TCheckBox*>(form->Control(name));
    ASSERT_FALSE(box->Checked()) << name;
    SendMessageA(box->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(box->Checked()) << name;
    box->DestroyHandle();
    ASSERT_FALSE(box->HandleAllocated()) << name;
    EXPECT_TRUE(box->Checked()) << name;
    EXPECT_EQ(SendMessageA(box->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED) << name;
  }
}

}  // namespace
}  // namespace kx
