/*
 * Tests the framework's forms and controls, mostly through the TfmLayout form: the window class
 * names, windows made only when shown, edge alignment and anchors, the dispatch of clicks and
 * keys, Unicode text, access keys, replaceable window procedures and the report of errors.
 * LayoutFormTest points Application().OnException at its errors list for each test and clears the
 * hook afterwards. TfmInline builds a form from a string, so the loader's refusals, the stacking
 * of aligned panels and the modal loop can each be tried without a class per case.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/access_keys.h"
#include "framework/application.h"
#include "framework/form.h"
#include "framework/graphic_controls.h"
#include "framework/std_controls.h"
#include "framework/timer.h"
#include "tests/framework/layout_form.h"

namespace kx {
namespace {

std::string WindowClass(HWND w) {
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

// Reads at most 255 characters plus the terminator; a zero or negative count gives an empty
// string.
std::wstring WideTextOf(HWND w) {
  wchar_t text[256] = {};
  const int n = GetWindowTextW(w, text, 256);
  return std::wstring(text, n > 0 ? n : 0);
}

// The LPARAM carries the set to fill; returning TRUE keeps the enumeration going over every
// descendant window.
BOOL CALLBACK CollectClass(HWND w, LPARAM p) {
  reinterpret_cast<std::set<std::string>*>(p)->insert(WindowClass(w));
  return TRUE;
}

// Each check streams the control's name, so a failure says which control was off.
void ExpectBounds(const TControl& c, int l, int t, int w, int h) {
  EXPECT_EQ(c.Left(), l) << c.Name();
  EXPECT_EQ(c.Top(), t) << c.Name();
  EXPECT_EQ(c.Width(), w) << c.Name();
  EXPECT_EQ(c.Height(), h) << c.Name();
}

class LayoutFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Errors that reach the application land in errors instead of the default report. TearDown
    // clears the hook, because the lambda captures this and the fixture does not outlive the test.
    Application().OnException = [this](const std::string& text) { errors.push_back(text); };
    form = MakeForm<TfmLayout>(nullptr);
  }
  void TearDown() override { Application().OnException = nullptr; }
  TFormPtr<TfmLayout> form;
  std::vector<std::string> errors;
};

// created must be 1, so the form made its window exactly once. FindControl has to map each handle
// back to its own object. A label gets no window, so no child window has the TLabel class.
TEST_F(LayoutFormTest, WindowsCarryTheFrameworkClassNamesAndLabelsHaveNone) {
  EXPECT_EQ(form->created, 1);
  EXPECT_EQ(WindowClass(form->Handle()), "TfmLayout");
  const std::pair<TWinControl*, const char*> expected[] = {
      {form->pnlTop, "TPanel"},       {form->btnOk, "TButton"},       {form->chkOption, "TCheckBox"},
      {form->rbChoice, "TRadioButton"}, {form->edtName, "TEdit"},     {form->cbxKind, "TComboBox"},
      {form->barProgress, "TProgressBar"}};
  for (const auto& [control, name] : expected) {
    ASSERT_TRUE(control->HandleAllocated()) << name;
    EXPECT_EQ(WindowClass(control->Handle()), name);
    EXPECT_EQ(TWinControl::FindControl(control->Handle()), control);
  }
  std::set<std::string> classes;
  EnumChildWindows(form->Handle(), CollectClass, reinterpret_cast<LPARAM>(&classes));
  EXPECT_EQ(classes.count("TLabel"), 0u);
  EXPECT_FALSE(form->lblTitle->IsWindowed());
}

TEST_F(LayoutFormTest, HiddenControlsGetTheirWindowsWhenShown) {
  // Handle() forces the form's window, yet the hidden panel and the button on it stay without
  // windows until Show creates both.
  form->Handle();
  EXPECT_FALSE(form->pnlHidden->HandleAllocated());
  EXPECT_FALSE(form->btnLater->HandleAllocated());
  form->pnlHidden->Show();
  EXPECT_TRUE(form->pnlHidden->HandleAllocated());
  EXPECT_TRUE(form->btnLater->HandleAllocated());
  // The form is not shown in this test, so the button's window only has to be visible when the
  // form's window is.
  EXPECT_TRUE(IsWindowVisible(form->btnLater->Handle()) || !IsWindowVisible(form->Handle()));
}

// At 400 x 300 the top panel takes 40 and the bottom panel takes 30 (at 270), the left panel takes
// 100 wide over the 230 between them, and the client panel gets the remaining 300 x 230.
TEST_F(LayoutFormTest, AlignsEdgesInOrderAndKeepsAnchoredDistances) {
  EXPECT_EQ(form->ClientWidth(), 400);
  EXPECT_EQ(form->ClientHeight(), 300);
  ExpectBounds(*form->pnlTop, 0, 0, 400, 40);
  ExpectBounds(*form->pnlBottom, 0, 270, 400, 30);
  ExpectBounds(*form->pnlLeft, 0, 40, 100, 230);
  ExpectBounds(*form->pnlClient, 100, 40, 300, 230);

  // Growing to 500 x 350 gives the client panel 400 x 280 (500 - 100, 350 - 40 - 30) and moves the
  // bottom panel to 320. Each anchored control then follows its anchors.
  form->SetClientSize(500, 350);
  EXPECT_EQ(form->ClientWidth(), 500);
  ExpectBounds(*form->pnlClient, 100, 40, 400, 280);
  ExpectBounds(*form->pnlBottom, 0, 320, 500, 30);
  ExpectBounds(*form->edtName, 10, 10, 200, 21);     // left and right: stretches
  ExpectBounds(*form->cbxKind, 10, 40, 100, 21);     // left and top: stays
  ExpectBounds(*form->barProgress, 10, 250, 380, 17);  // bottom: moves down

  RECT r;
  // The window rectangle shows that the window was resized too, not only the control's own fields.
  GetWindowRect(form->edtName->Handle(), &r);
  EXPECT_EQ(r.right - r.left, 200);
}

TEST_F(LayoutFormTest, HiddenAlignedControlsGiveUpTheirSpace) {
  // Hiding the left panel hands its 100 pixels to the client panel, which then starts at 0;
  // showing it again restores 100 and 300.
  form->pnlLeft->Hide();
  ExpectBounds(*form->pnlClient, 0, 40, 400, 230);
  form->pnlLeft->Show();
  ExpectBounds(*form->pnlClient, 100, 40, 300, 230);
}

TEST_F(LayoutFormTest, DispatchesClicksToHandlersWithTheirSender) {
  form->Show();
  SendMessageA(form->btnOk->Handle(), BM_CLICK, 0, 0);
  // A label has no window: its panel passes the click on.
  const HWND panel = form->pnlTop->Handle();
  // The press and release both land at (20, 15), where the label sits inside the panel, so
  // together they make one click on the label.
  SendMessageA(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 15));
  SendMessageA(panel, WM_LBUTTONUP, 0, MAKELPARAM(20, 15));
  // A press on the label released outside it is no click.
  SendMessageA(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 15));
  SendMessageA(panel, WM_LBUTTONUP, 0, MAKELPARAM(300, 15));
  // Exactly btnOk, then lblTitle; the release at (300, 15) added nothing.
  EXPECT_EQ(form->clicks, (std::vector<TComponent*>{form->btnOk, form->lblTitle}));
}

// Both characters pass the form's key preview first, yet only 'z' ends up in the edit box, so the
// preview decides what reaches the box. Enter then presses the default button, btnOk.
TEST_F(LayoutFormTest, KeyPreviewSeesCharactersFirstAndEnterPressesTheDefaultButton) {
  form->Show();
  form->edtName->SetText("");
  const HWND edit = form->edtName->Handle();
  PostMessageA(edit, WM_CHAR, 'q', 0);
  PostMessageA(edit, WM_CHAR, 'z', 0);
  PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
  Application().ProcessMessages();
  EXPECT_EQ(form->keys, "qz");
  EXPECT_EQ(form->edtName->Text(), "z");
  EXPECT_EQ(form->clicks, (std::vector<TComponent*>{form->btnOk}));
}

// Unicode windows: a text keeps the characters the ANSI code page lacks,
// from the catalogue's Windows-1252 and from UTF-8 alike.
TEST_F(LayoutFormTest, EveryWindowIsAUnicodeWindowAndItsTextKeepsEveryScript) {
  const std::string utf8 = "\xE7\x94\xA8\xE6\x88\xB7 \xCE\xA9 \xC3\xBC";  // "用户 Ω ü"
  const std::wstring wide = L"\x7528\x6237 \x03A9 \x00FC";
  const std::string latin = "perch\xE9";  // Windows-1252
  // Set before the window exists: the window is made with the text.
  form->btnLater->SetCaption(utf8);
  form->pnlHidden->Show();
  TWinControl* const windows[] = {form.get(), form->pnlTop, form->btnOk, form->btnLater, form->chkOption,
                                  form->rbChoice, form->edtName, form->cbxKind, form->barProgress};
  // Every window must be a Unicode window and must show both the UTF-8 text and the Windows-1252
  // text as the same wide characters.
  for (TWinControl* control : windows) {
    EXPECT_TRUE(IsWindowUnicode(control->Handle())) << control->Name();
    control->SetCaption(utf8);
    EXPECT_EQ(WideTextOf(control->Handle()), wide) << control->Name();
    control->SetCaption(latin);
    EXPECT_EQ(WideTextOf(control->Handle()), L"perch\x00E9") << control->Name();
  }
  // Read back in the form it would be given again.
  form->edtName->SetText(utf8);
  EXPECT_EQ(form->edtName->Text(), utf8);
  form->edtName->SetText(latin);
  EXPECT_EQ(form->edtName->Text(), latin);
  // Letters that spell UTF-8 in Windows-1252 come back so that they show the same.
  SetWindowTextW(form->edtName->Handle(), L"\x00C3\x00A9");
  EXPECT_EQ(WideTextOf(form->edtName->Handle()), L"\x00C3\x00A9");
  EXPECT_EQ(form->edtName->Text(), "\xC3\x83\xC2\xA9");
}

TEST_F(LayoutFormTest, TypedCharactersOutsideTheCodePageReachTheEditBox) {
  form->Show();
  form->edtName->SetText("");
  const HWND edit = form->edtName->Handle();
  // Sent as wide characters, so a code unit outside the ANSI code page reaches the box intact.
  PostMessageW(edit, WM_CHAR, 0x03A9, 0);  // Greek capital omega
  PostMessageW(edit, WM_CHAR, 0x00E9, 0);  // e acute, in Windows-1252 too
  Application().ProcessMessages();
  EXPECT_EQ(WideTextOf(edit), L"\x03A9\x00E9");
  // The key preview sees what an 8-bit text can hold.
  EXPECT_EQ(form->keys, "\xE9");
}

// A doubled ampersand is a literal '&' and marks nothing, so in "a&&&b" the third ampersand marks
// 'b'. A trailing '&' marks nothing, and the letter keeps its case, as 'p' in "Ri&prova" shows.
TEST(AccessKeyTest, TheLetterAfterASingleAmpersandIsTheKey) {
  struct Row {
    const char* caption;
    char key;
  };
  const Row rows[] = {{"&Ok", 'O'},  {"&Annulla", 'A'}, {"Ri&prova", 'p'}, {"a&&b", 0},
                      {"a&&&b", 'b'}, {"&&", 0},         {"x&", 0},          {"", 0},
                      {"Ok", 0}};
  for (const Row& r : rows) EXPECT_EQ(AccessKeyOf(r.caption), r.key) << r.caption;
  struct Match {
    char key;
    const char* caption;
    bool matches;
  };
  // The match ignores case, including for a letter above 127.
  const Match matches[] = {{'s', "&Si", true},  {'S', "&si", true},  {'n', "&Si", false},
                           {'\xE0', "&\xC0nno", true},  // a grave, either case
                           {'b', "a&&b", false}, {0, "Ok", false}};
  for (const Match& m : matches) EXPECT_EQ(IsAccessKey(m.key, m.caption), m.matches) << m.caption;
  // As a screen reader says the caption: without the marks.
  const std::pair<const char*, const char*> read[] = {
      {"&Ok", "Ok"}, {"Ri&prova", "Riprova"}, {"a&&b", "a&b"}, {"a&&&b", "a&b"}, {"x&", "x&"}, {"", ""}};
  for (const auto& [caption, said] : read) EXPECT_EQ(WithoutAccessMarks(caption), said) << caption;
}

TEST_F(LayoutFormTest, AccessKeysPressButtonsWithAltOrWhereTheFocusTakesNoText) {
  form->Show();
  struct Row {
    const char* what;
    TWinControl* focus;
    UINT message;
    size_t clicks;
    const char* editText;
  };
  // A plain letter in the edit box is typed as text, while Alt plus the letter presses btnOk. On
  // the check box, which takes no text, the plain letter presses btnOk as well.
  const Row rows[] = {
      {"letter in the edit box", form->edtName, WM_CHAR, 0, "o"},
      {"Alt+letter in the edit box", form->edtName, WM_SYSCHAR, 1, ""},
      {"letter on a check box", form->chkOption, WM_CHAR, 1, ""},
      {"Alt+letter on a check box", form->chkOption, WM_SYSCHAR, 1, ""},
  };
  for (const Row& r : rows) {
    form->clicks.clear();
    form->edtName->SetText("");
    r.focus->SetFocus();
    // For WM_SYSCHAR, bit 29 of lParam is the context code that says Alt is held down.
    PostMessageA(r.focus->Handle(), r.message, 'o', r.message == WM_SYSCHAR ? 0x20000000 : 0);
    Application().ProcessMessages();
    EXPECT_EQ(form->clicks, std::vector<TComponent*>(r.clicks, form->btnOk)) << r.what;
    EXPECT_EQ(form->edtName->Text(), r.editText) << r.what;
  }
}

TEST_F(LayoutFormTest, DispatchMethodCanBeReplacedAndRestored) {
  TButton& button = *form->btnOk;
  int seen = 0;
  const TWndMethod saved = button.WindowProc;
  // The replacement counts the user message and then hands every message on to the saved
  // procedure, so the button keeps working. Both SendMessage through the window and Perform go
  // through WindowProc; once the saved procedure is put back, nothing more is counted.
  button.WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_USER + 7) ++seen;
    saved(m);
  };
  SendMessageA(button.Handle(), WM_USER + 7, 0, 0);  // through the window
  button.Perform(WM_USER + 7, 0, 0);                  // straight to the dispatch
  EXPECT_EQ(seen, 2);
  button.WindowProc = saved;
  SendMessageA(button.Handle(), WM_USER + 7, 0, 0);
  EXPECT_EQ(seen, 2);
}

TEST_F(LayoutFormTest, ErrorsLeavingHandlersGoToTheGeneralReport) {
  // The Error thrown in the handler must not escape SendMessage; it reaches OnException with its
  // text, exactly once.
  form->btnOk->OnClick = [](TComponent*) { throw Error("the handler failed"); };
  SendMessageA(form->btnOk->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(errors, std::vector<std::string>{"the handler failed"});
}

// Forms whose description comes from a string, for the loader's errors.
class TfmInline : public TForm {
  KX_CLASS(TfmInline, TForm)
 public:
  TfmInline(TComponent* owner, std::string text) : TForm(owner), text_(std::move(text)) {
    // Registers "Known" so the one description that is accepted can name a handler that exists.
    Handler("Known", &TfmInline::Known);
  }
  void Known(TComponent*) {}

 protected:
  std::string DescriptionText() override { return text_; }

 private:
  std::string text_;
};

TEST(FormLoaderTest, RefusesWhatItDoesNotKnow) {
  struct Row {
    const char* description;
    const char* mentions;
  };
  // The refusals in order: an unknown property, an unknown class, an unknown handler, a misspelt
  // property on a child, a string given for a number, a root class other than the form's own, an
  // unclosed string reported by its line, and a duplicate name. Each Error must mention the
  // offending item.
  const Row rows[] = {
      {"object f: TfmInline\n  Colour = clRed\nend", "Colour"},
      {"object f: TfmInline\n  object x: TGizmo\n  end\nend", "TGizmo"},
      {"object f: TfmInline\n  OnCreate = Unknown\nend", "Unknown"},
      {"object f: TfmInline\n  object p: TPanel\n    Wdth = 3\n  end\nend", "Wdth"},
      {"object f: TfmInline\n  Left = 'text'\nend", "Left"},
      {"object f: TfmOther\nend", "TfmOther"},
      {"object f: TfmInline\n  Caption = 'open\nend", "line 2"},
      {"object f: TfmInline\n  object a: TLabel\n  end\n  object a: TLabel\n  end\nend", "a"},
  };
  for (const Row& r : rows) {
    try {
      MakeForm<TfmInline>(nullptr, r.description);
      ADD_FAILURE() << "accepted: " << r.description;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(r.mentions), std::string::npos) << e.what();
    }
  }
  // The accepted description shows that the refusals above come from the faults, not from the form
  // itself.
  EXPECT_NO_THROW(MakeForm<TfmInline>(nullptr, "object f: TfmInline\n  OnShow = Known\nend"));
}

// Edge-aligned rows: three panels at the design places of a button row (83
// wide, left 0, 83, 166) and two top-aligned bars read bottom one first.
const char* const kRows = R"(object f: TfmInline
  ClientWidth = 400
  ClientHeight = 200
  object pnlRow: TPanel
    BevelOuter = bvNone
    Left = 0
    Top = 0
    Width = 249
    Height = 25
    object pnlA: TPanel
      Left = 0
      Width = 83
      Height = 25
      Align = alRight
    end
    object pnlB: TPanel
      Left = 83
      Width = 83
      Height = 25
      Align = alRight
    end
    object pnlC: TPanel
      Left = 166
      Width = 83
      Height = 25
      Align = alRight
    end
  end
  object pnlBars: TPanel
    BevelOuter = bvNone
    Left = 0
    Top = 30
    Width = 100
    Height = 60
    object pnlLower: TPanel
      Top = 20
      Height = 20
      Align = alTop
    end
    object pnlUpper: TPanel
      Top = 0
      Height = 20
      Align = alTop
    end
  end
  object pnlLater: TPanel
    BevelOuter = bvNone
    Left = 0
    Top = 100
    Width = 300
    Height = 25
    Visible = False
    object pnlD: TPanel
      Left = 0
      Width = 83
      Height = 25
      Align = alRight
      Visible = False
    end
    object pnlE: TPanel
      Left = 83
      Width = 83
      Height = 25
      Align = alRight
      Visible = False
    end
    object pnlF: TPanel
      Left = 166
      Width = 83
      Height = 25
      Align = alRight
      Visible = False
    end
  end
end)";

struct PlaceCase {
  const char* control;
  const char* container;
  bool vertical;
  int offset;  // from the container's left (or top) edge, on the screen
};

// Where `c.control`'s window stands inside `c.container`'s, on the screen.
int ScreenOffset(TForm& form, const PlaceCase& c) {
  RECT inner, outer;
  GetWindowRect(static_cast<TWinControl*>(form.FindComponent(c.control))->Handle(), &inner);
  GetWindowRect(static_cast<TWinControl*>(form.FindComponent(c.container))->Handle(), &outer);
  // Both rectangles come from the screen, so the offset is measured from the container window's
  // outer edge.
  return c.vertical ? inner.top - outer.top : inner.left - outer.left;
}

// pnlRow is exactly 249 = 3 x 83 wide, so the three right-aligned panels keep their design places
// of 0, 83 and 166 in design order. pnlLower is read first but has the larger design Top, so it
// still ends 20 pixels below pnlUpper.
TEST(FormLoaderTest, EdgeAlignedControlsStackInTheOrderOfTheirDesignPlaces) {
  auto form = MakeForm<TfmInline>(nullptr, kRows);
  form->Show();
  const PlaceCase cases[] = {
      {"pnlA", "pnlRow", false, 0},     {"pnlB", "pnlRow", false, 83},
      {"pnlC", "pnlRow", false, 166},   {"pnlUpper", "pnlBars", true, 0},
      {"pnlLower", "pnlBars", true, 20},
  };
  for (const PlaceCase& c : cases) EXPECT_EQ(ScreenOffset(*form, c), c.offset) << c.control;
}

// The row is 300 wide and the three panels take 249, so packed against the right edge they start
// at 300 - 249 = 51, then 134, then 217. This holds even though each panel was shown while its
// container was hidden.
TEST(FormLoaderTest, ControlsShownOneByOneInAHiddenContainerKeepTheirDesignOrder) {
  auto form = MakeForm<TfmInline>(nullptr, kRows);
  form->Show();
  // Shown in the order read, then their row: as a message box shows its buttons.
  for (const char* name : {"pnlD", "pnlE", "pnlF", "pnlLater"})
    static_cast<TControl*>(form->FindComponent(name))->Show();
  // Packed against the right edge of the 300-wide row.
  const PlaceCase cases[] = {
      {"pnlD", "pnlLater", false, 51}, {"pnlE", "pnlLater", false, 134}, {"pnlF", "pnlLater", false, 217}};
  for (const PlaceCase& c : cases) EXPECT_EQ(ScreenOffset(*form, c), c.offset) << c.control;
}

TEST(FormTest, ModalLoopEndsWithTheModalResultAndFormsCanRefuseToClose) {
  auto form = MakeForm<TfmInline>(nullptr, "object f: TfmInline\n  ClientWidth = 200\n  ClientHeight = 100\nend");
  // After 5 seconds the timer sets a modal result of 99, which no expectation accepts, so a loop
  // that never ends fails instead of hanging.
  TTimer safety(nullptr);  // a test that fails must not hang
  safety.SetInterval(5000);
  safety.OnTimer = [&](TComponent*) { form->SetModalResult(99); };
  safety.SetEnabled(true);

  // The WM_CLOSE is posted before ShowModal, so it is handled inside the modal loop and ends it
  // with mrCancel.
  PostMessageA(form->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_FALSE(IsWindowVisible(form->Handle()));

  int asked = 0;
  // The first query sets asked to 1 and refuses; the second sets it to 2 and allows the close, so
  // two posted closes end the loop once.
  form->OnCloseQuery = [&](TComponent*, bool& canClose) { canClose = ++asked > 1; };
  PostMessageA(form->Handle(), WM_CLOSE, 0, 0);
  PostMessageA(form->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(asked, 2);  // the first close was refused, the loop went on
}

}  // namespace
}  // namespace kx
