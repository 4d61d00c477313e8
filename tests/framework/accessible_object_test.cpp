// The framework's windows as a screen reader reads them, through the
// system's accessibility calls (oleacc): names, roles, values and states,
// the windowless controls as elements of their window, the default action.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/application.h"
#include "tests/framework/layout_form.h"

namespace kx {
namespace {

struct Releaser {
  void operator()(IUnknown* object) const { object->Release(); }
};
using Accessible = std::unique_ptr<IAccessible, Releaser>;

Accessible ObjectOf(HWND window) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object))))
    return nullptr;
  return Accessible(object);
}

VARIANT Child(long id) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// A text property: the text, or "(none)" when the element has none.
std::wstring TextOf(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), IAccessible& object,
                    long id) {
  BSTR text = nullptr;
  const HRESULT result = (object.*get)(Child(id), &text);
  if (result != S_OK || !text) return L"(none)";
  std::wstring out(text, SysStringLen(text));
  SysFreeString(text);
  return out;
}

long NumberOf(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*), IAccessible& object, long id) {
  VARIANT v;
  VariantInit(&v);
  if ((object.*get)(Child(id), &v) != S_OK || v.vt != VT_I4) return -1;
  return v.lVal;
}

std::wstring Name(IAccessible& o, long id = CHILDID_SELF) { return TextOf(&IAccessible::get_accName, o, id); }
std::wstring Value(IAccessible& o, long id = CHILDID_SELF) { return TextOf(&IAccessible::get_accValue, o, id); }
std::wstring Shortcut(IAccessible& o, long id = CHILDID_SELF) {
  return TextOf(&IAccessible::get_accKeyboardShortcut, o, id);
}
long Role(IAccessible& o, long id = CHILDID_SELF) { return NumberOf(&IAccessible::get_accRole, o, id); }
long State(IAccessible& o, long id = CHILDID_SELF) { return NumberOf(&IAccessible::get_accState, o, id); }

long ChildCount(IAccessible& o) {
  long count = -1;
  return o.get_accChildCount(&count) == S_OK ? count : -1;
}

class AccessibleObjectTest : public testing::Test {
 protected:
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    form = MakeForm<TfmLayout>(nullptr);
    form->Show();
  }
  void TearDown() override {
    form.reset();
    CoUninitialize();
  }
  TFormPtr<TfmLayout> form;
};

// Roles and states by the numbers of Microsoft Active Accessibility.
TEST_F(AccessibleObjectTest, EveryWindowSaysWhatItIsAndWhatItHolds) {
  form->barProgress->SetMax(1000);
  form->barProgress->SetPosition(999);
  form->edtName->SetText("Dmitrij \xD0\x94");  // a Cyrillic letter, in UTF-8
  const struct {
    TWinControl* window;
    long role;
    const wchar_t* name;
    const wchar_t* value;
  } rows[] = {
      {form.get(), 18, L"Layout", L"(none)"},
      {form->btnOk, 43, L"Ok", L"(none)"},  // "&Ok": the mark is not read
      {form->chkOption, 44, L"Option", L"(none)"},
      {form->rbChoice, 45, L"Choice", L"(none)"},
      {form->edtName, 42, L"Dmitrij \x0414", L"Dmitrij \x0414"},
      {form->cbxKind, 46, L"", L""},
      {form->barProgress, 48, L"", L"99%"},  // rounded down: not done until it is
      {form->pnlTop, 10, L"", L"(none)"},
  };
  for (const auto& r : rows) {
    const Accessible object = ObjectOf(r.window->Handle());
    ASSERT_TRUE(object) << r.window->Name();
    EXPECT_EQ(Role(*object), r.role) << r.window->Name();
    EXPECT_EQ(Name(*object), r.name) << r.window->Name();
    EXPECT_EQ(Value(*object), r.value) << r.window->Name();
  }
  const Accessible ok = ObjectOf(form->btnOk->Handle());
  EXPECT_EQ(Shortcut(*ok), L"Alt+O");
  EXPECT_EQ(State(*ok) & (0x100 | 0x100000 | 0x1), 0x100 | 0x100000);  // default, focusable, available
  form->barProgress->SetPosition(0);
  EXPECT_EQ(Value(*ObjectOf(form->barProgress->Handle())), L"0%");
  form->btnOk->SetEnabled(false);
  EXPECT_EQ(State(*ok) & 0x1, 0x1);  // unavailable
}

// A text longer than MAX_PATH and outside the ANSI code page is read whole.
TEST_F(AccessibleObjectTest, ALongTextOutsideTheCodePageIsReadWhole) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "\xD0\x94";  // a Cyrillic letter, in UTF-8
  form->edtName->SetText(text);
  const Accessible edit = ObjectOf(form->edtName->Handle());
  ASSERT_TRUE(edit);
  EXPECT_EQ(Name(*edit), std::wstring(300, L'\x0414'));
  EXPECT_EQ(Value(*edit), std::wstring(300, L'\x0414'));
  EXPECT_EQ(form->edtName->Text(), text);
}

// A label has no window: it is a simple element of its panel's object, read
// by the panel's child ids; hidden controls are not there.
TEST_F(AccessibleObjectTest, WindowlessControlsAreElementsOfTheirWindow) {
  const Accessible top = ObjectOf(form->pnlTop->Handle());
  ASSERT_TRUE(top);
  ASSERT_EQ(ChildCount(*top), 1);
  EXPECT_EQ(Role(*top, 1), 41);
  EXPECT_EQ(Name(*top, 1), L"Title");
  form->lblTitle->SetCaption("Sa&ve && close \xE7\x94\xA8\xE6\x88\xB7");  // "用户" in UTF-8
  EXPECT_EQ(Name(*top, 1), L"Save & close \x7528\x6237");
  EXPECT_EQ(Shortcut(*top, 1), L"Alt+v");
  EXPECT_EQ(Name(*top, 2), L"(none)");  // no second child

  // Where the label is on the screen.
  long left = 0, topEdge = 0, width = 0, height = 0;
  ASSERT_EQ(top->accLocation(&left, &topEdge, &width, &height, Child(1)), S_OK);
  POINT origin{form->lblTitle->Left(), form->lblTitle->Top()};
  ClientToScreen(form->pnlTop->Handle(), &origin);
  EXPECT_EQ(left, origin.x);
  EXPECT_EQ(topEdge, origin.y);
  EXPECT_EQ(width, form->lblTitle->Width());
  EXPECT_EQ(height, form->lblTitle->Height());

  // A child with a window of its own is an object of its own.
  const Accessible client = ObjectOf(form->pnlClient->Handle());
  ASSERT_TRUE(client);
  EXPECT_EQ(ChildCount(*client), 3);  // the edit box, the combo box, the bar; the hidden panel is not there
  IDispatch* edit = nullptr;
  EXPECT_EQ(client->get_accChild(Child(1), &edit), S_OK);
  ASSERT_NE(edit, nullptr);
  edit->Release();
  form->pnlHidden->Show();
  EXPECT_EQ(ChildCount(*client), 4);
}

struct Announced {
  HWND window;
  LONG object;
  LONG child;
};
std::vector<Announced> gAnnounced;

void CALLBACK Listen(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (event == EVENT_OBJECT_NAMECHANGE) gAnnounced.push_back({window, object, child});
}

// A label's new text is announced as its window's element, so a reader
// says a new status without being asked.
TEST_F(AccessibleObjectTest, ALabelsNewTextIsAnnounced) {
  gAnnounced.clear();
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, Listen,
                                             GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  form->lblTitle->SetCaption("Estrazione file...");
  for (int i = 0; i < 5; ++i) {
    Application().ProcessMessages();
    Sleep(10);
  }
  UnhookWinEvent(hook);
  const HWND panel = form->pnlTop->Handle();
  const auto it = std::find_if(gAnnounced.begin(), gAnnounced.end(), [&](const Announced& a) {
    return a.window == panel && a.object == OBJID_CLIENT && a.child == 1;
  });
  EXPECT_NE(it, gAnnounced.end()) << gAnnounced.size() << " announced";
}

TEST_F(AccessibleObjectTest, TheDefaultActionPressesAPushButton) {
  const Accessible ok = ObjectOf(form->btnOk->Handle());
  ASSERT_TRUE(ok);
  BSTR action = nullptr;
  ASSERT_EQ(ok->get_accDefaultAction(Child(CHILDID_SELF), &action), S_OK);
  EXPECT_EQ(std::wstring(action, SysStringLen(action)), L"Press");
  SysFreeString(action);
  EXPECT_EQ(ok->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
  Application().ProcessMessages();
  EXPECT_EQ(form->clicks, std::vector<TComponent*>{form->btnOk});
}

// A reader may keep an object after its window is gone: it then answers
// with an error.
TEST_F(AccessibleObjectTest, AnObjectOutlivingItsWindowAnswersWithAnError) {
  const Accessible ok = ObjectOf(form->btnOk->Handle());
  ASSERT_TRUE(ok);
  form.reset();
  BSTR name = nullptr;
  EXPECT_TRUE(FAILED(ok->get_accName(Child(CHILDID_SELF), &name)));
  EXPECT_EQ(ChildCount(*ok), -1);
}

}  // namespace
}  // namespace kx
