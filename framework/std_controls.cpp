/*
 * Implements the standard controls as superclassed system windows (BUTTON, COMBOBOX, EDIT,
 * msctls_progress32), plus a panel that paints itself. While a control has no window, it keeps its
 * settings in fields and writes them to the window once InitializeWindow runs; afterwards setters
 * send them straight on and getters read back from the window. Form descriptions reach each
 * control through SetProperty, which takes the names it knows and passes the rest to its base
 * class. DescribeForScreenReaders adds role, state and value to what the base class reports.
 */
#include "framework/std_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "framework/access_keys.h"
#include "framework/form.h"
#include "framework/window_text.h"
#include "platform/file_io.h"
#include "platform/system_library.h"
#include "platform/wide_path_win32.h"

namespace kx {

namespace {

// Maps the three bevel identifiers; any other raises Error naming the property.
TBevelCut BevelValue(const TPropValue& v, const std::string& name) {
  return EnumAs<TBevelCut>(v, name, {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}});
}

}  // namespace

// --- TPanel -----------------------------------------------------------------

TPanel::TPanel(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

// Realign comes before Invalidate because the bevel width changes AlignRect and so where aligned
// children sit.
void TPanel::SetBevelOuter(TBevelCut cut) {
  bevelOuter_ = cut;
  Realign();
  Invalidate();
}

void TPanel::SetBevelInner(TBevelCut cut) {
  bevelInner_ = cut;
  Realign();
  Invalidate();
}

void TPanel::SetBorderStyleNone() {
  SetBevelOuter(bvNone);
  SetBevelInner(bvNone);
}

void TPanel::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  // Tab and the other dialog keys walk into the panel's controls.
  p.exStyle |= WS_EX_CONTROLPARENT;
}

// One pixel per bevel that is drawn: both bevels give 2, none gives 0.
int TPanel::BevelWidth() const { return (bevelOuter_ != bvNone) + (bevelInner_ != bvNone); }

RECT TPanel::AlignRect() const {
  RECT r = TWinControl::AlignRect();
  // Children align inside the bevels: the base rect shrinks by BevelWidth on every side.
  InflateRect(&r, -BevelWidth(), -BevelWidth());
  return r;
}

void TPanel::Paint(HDC dc) {
  RECT r = {0, 0, Width(), Height()};
  // The outer bevel is drawn first and the inner one a pixel inside it. Each drawn bevel shrinks r
  // by one, so the caption centres within what the bevels leave.
  for (TBevelCut cut : {bevelOuter_, bevelInner_}) {
    if (cut == bvNone) continue;
    DrawEdge(dc, &r, cut == bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    InflateRect(&r, -1, -1);
  }
  if (Caption().empty()) return;
  ScopedSelect font(dc, font_.Handle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(font_.Color()));
  const WideString caption = WideWindowText(Caption());
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TPanel::DescribeForScreenReaders(TAccessibleFacts& facts) {
  TWinControl::DescribeForScreenReaders(facts);
  facts.name = Caption();
}

bool TPanel::SetProperty(const std::string& name, const TPropValue& v, TForm& root) {
  if (name == "BevelOuter") SetBevelOuter(BevelValue(v, name));
  else if (name == "BevelInner") SetBevelInner(BevelValue(v, name));
  else return TWinControl::SetProperty(name, v, root);
  return true;
}

// --- TButtonControl ---------------------------------------------------------

TButtonControl::TButtonControl(TComponent* owner, int width, int height) : TWinControl(owner) {
  SetBounds(0, 0, width, height);
  SetTabStopDefault(true);
}

void TButtonControl::DescribeForScreenReaders(TAccessibleFacts& facts) {
  TWinControl::DescribeForScreenReaders(facts);
  // The access key is taken from the name before the marks are stripped, so these two lines must
  // stay in this order.
  facts.accessKey = AccessKeyOf(facts.name);
  facts.name = WithoutAccessMarks(facts.name);
}

void TButtonControl::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  // Subclasses pick the kind of button through ButtonStyle.
  p.superclass = "BUTTON";
  p.style |= ButtonStyle();
}

void TButtonControl::WndProc(TMessage& m) {
  // A reflected BN_CLICKED becomes Clicked and is not passed on; all other messages go to the
  // base.
  if (m.Msg == CN_COMMAND && HIWORD(m.WParam) == BN_CLICKED) {
    Clicked();
    return;
  }
  TWinControl::WndProc(m);
}

// --- TButton ----------------------------------------------------------------

TButton::TButton(TComponent* owner) : TButtonControl(owner, 75, 25) {}

DWORD TButton::ButtonStyle() const { return default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON; }

void TButton::SetDefault(bool isDefault) {
  default_ = isDefault;
  // BM_SETSTYLE with TRUE redraws the button with or without the default frame.
  if (HandleAllocated()) SendMessageW(Handle(), BM_SETSTYLE, ButtonStyle(), TRUE);
}

void TButton::ShowDefaultLook(bool on) {
  if (!HandleAllocated()) return;
  const LONG type = on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  // The low four bits of the style are the button type; the message is sent only when the look
  // differs.
  if ((GetWindowLongW(Handle(), GWL_STYLE) & 0xF) != type) SendMessageW(Handle(), BM_SETSTYLE, type, TRUE);
}

void TButton::WndProc(TMessage& m) {
  // The base handles the message first. A focus change then tells the form which window should
  // look default: this button when it gains focus, or the window taking focus (wParam) on
  // WM_KILLFOCUS.
  TButtonControl::WndProc(m);
  if (m.Msg != WM_SETFOCUS && m.Msg != WM_KILLFOCUS) return;
  TForm* form = ParentForm();
  if (!form) return;
  form->MoveDefaultLook(m.Msg == WM_SETFOCUS ? Handle() : reinterpret_cast<HWND>(m.WParam));
}

void TButton::Click() {
  // A nonzero ModalResult reaches the parent form before the click's handlers run.
  if (modalResult_ != 0) {
    if (TForm* form = ParentForm()) form->SetModalResult(modalResult_);
  }
  TButtonControl::Click();
}

void TButton::DescribeForScreenReaders(TAccessibleFacts& facts) {
  TButtonControl::DescribeForScreenReaders(facts);
  facts.role = arPushButton;
  if (default_) facts.state |= asDefault;
  facts.action = L"Press";
}

bool TButton::SetProperty(const std::string& name, const TPropValue& v, TForm& root) {
  if (name == "Default") SetDefault(BoolValue(v, name));
  else if (name == "ModalResult") modalResult_ = IntValue(v, name);
  else return TButtonControl::SetProperty(name, v, root);
  return true;
}

// --- TCheckBox and TRadioButton ---------------------------------------------

TCheckBox::TCheckBox(TComponent* owner) : TCheckBox(owner, 97, 17) {}

TCheckBox::TCheckBox(TComponent* owner, int width, int height) : TButtonControl(owner, width, height) {}

DWORD TCheckBox::ButtonStyle() const { return BS_AUTOCHECKBOX; }

void TCheckBox::InitializeWindow() {
  TButtonControl::InitializeWindow();
  // Pushes the stored state into the new window; before a window exists, SetChecked only stores
  // it.
  SetChecked(checked_);
}

bool TCheckBox::Checked() const {
  if (!HandleAllocated()) return checked_;
  // With a window, the window's check state counts, since an auto check box toggles itself on a
  // click.
  return SendMessageW(const_cast<TCheckBox*>(this)->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked) {
  checked_ = checked;
  if (HandleAllocated()) SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::Clicked() {
  // Copies the state the window set itself into checked_ before the click handlers run, so
  // InitializeWindow restores it if the window is made again.
  checked_ = Checked();
  Click();
}

void TCheckBox::DescribeForScreenReaders(TAccessibleFacts& facts) {
  TButtonControl::DescribeForScreenReaders(facts);
  facts.role = arCheckButton;
  if (Checked()) facts.state |= asChecked;
}

bool TCheckBox::SetProperty(const std::string& name, const TPropValue& v, TForm& root) {
  if (name == "Checked") SetChecked(BoolValue(v, name));
  else return TButtonControl::SetProperty(name, v, root);
  return true;
}

TRadioButton::TRadioButton(TComponent* owner) : TCheckBox(owner, 113, 17) {}

// An auto radio button clears the others of its group itself.
DWORD TRadioButton::ButtonStyle() const { return BS_AUTORADIOBUTTON; }

void TRadioButton::DescribeForScreenReaders(TAccessibleFacts& facts) {
  TCheckBox::DescribeForScreenReaders(facts);
  facts.role = arRadioButton;
}

// --- TComboBox --------------------------------------------------------------

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 145, 21);
  SetColor(clWindow);
  SetTabStopDefault(true);
}

void TComboBox::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.superclass = "COMBOBOX";
  // CBS_DROPDOWNLIST only lets the user pick; CBS_DROPDOWN adds an editable field. The Style
  // property is read only here, so it takes effect when the window is made.
  p.style |= WS_VSCROLL | CBS_AUTOHSCROLL | (dropDownList_ ? CBS_DROPDOWNLIST : CBS_DROPDOWN);
}

void TComboBox::InitializeWindow() {
  TWinControl::InitializeWindow();
  // Items go in before the selection, since CB_SETCURSEL indexes into the list; a negative stored
  // index is not sent.
  AddItems();
  if (itemIndex_ >= 0) SendMessageW(Handle(), CB_SETCURSEL, itemIndex_, 0);
}

void TComboBox::SetItems(const std::vector<std::string>& items) {
  items_ = items;
  if (!HandleAllocated()) return;
  // The list is cleared before refilling so the items are not doubled.
  SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
  AddItems();
}

void TComboBox::AddItems() {
  for (const std::string& item : items_)
    SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideWindowText(item).c_str()));
}

int TComboBox::ItemIndex() const {
  if (!HandleAllocated()) return itemIndex_;
  // CB_GETCURSEL gives -1 when nothing is selected.
  return static_cast<int>(SendMessageW(const_cast<TComboBox*>(this)->Handle(), CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int index) {
  itemIndex_ = index;
  if (HandleAllocated()) SendMessageW(Handle(), CB_SETCURSEL, index, 0);
}

std::string TComboBox::Text() const {
  // Before a window exists, the text is the caption set from the description.
  if (!HandleAllocated()) return Caption();
  return WindowTextOf(const_cast<TComboBox*>(this)->Handle());
}

bool TComboBox::SetProperty(const std::string& name, const TPropValue& v, TForm& root) {
  if (name == "Items.Strings") {
    // Items.Strings must be a list; its items replace all current ones.
    if (v.kind != TPropValue::List) throw Error("Invalid value " + DescribeValue(v) + " for " + name);
    SetItems(v.items);
  } else if (name == "Text") {
    SetCaption(StringValue(v, name));
  } else if (name == "ItemIndex") {
    SetItemIndex(IntValue(v, name));
  } else if (name == "Style") {
    // Any identifier other than csDropDownList gives an editable drop-down; an integer or string
    // raises Error.
    dropDownList_ = IdentValue(v, name) == "csDropDownList";
  } else {
    return TWinControl::SetProperty(name, v, root);
  }
  return true;
}

void TComboBox::DescribeForScreenReaders(TAccessibleFacts& facts) {
  TWinControl::DescribeForScreenReaders(facts);
  facts.role = arComboBox;
  facts.hasValue = true;
  facts.value = Text();
}

void TComboBox::GetTextProperties(std::vector<TTextProperty>& out) {
  TWinControl::GetTextProperties(out);
  // One entry per item. Each setter replaces item i and rewrites the whole list into the window.
  for (size_t i = 0; i < items_.size(); ++i)
    out.push_back({"Items", [this, i] { return items_[i]; },
                   [this, i](const std::string& s) {
                     items_[i] = s;
                     SetItems(items_);
                   }});
}

// --- TEdit ------------------------------------------------------------------

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 21);
  SetColor(clWindow);
  SetTabStopDefault(true);
}

void TEdit::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.superclass = "EDIT";
  p.style |= ES_AUTOHSCROLL;
  p.exStyle |= WS_EX_CLIENTEDGE;
}

std::string TEdit::Text() const {
  if (!HandleAllocated()) return Caption();
  return WindowTextOf(const_cast<TEdit*>(this)->Handle());
}

bool TEdit::SetProperty(const std::string& name, const TPropValue& v, TForm& root) {
  if (name == "Text") SetCaption(StringValue(v, name));
  else return TWinControl::SetProperty(name, v, root);
  return true;
}

void TEdit::DescribeForScreenReaders(TAccessibleFacts& facts) {
  TWinControl::DescribeForScreenReaders(facts);
  facts.role = arText;
  facts.hasValue = true;
  facts.value = Text();
}

void TEdit::GetTextProperties(std::vector<TTextProperty>& out) {
  TWinControl::GetTextProperties(out);
  // The getter reads the live window text, so it returns what the user typed.
  out.push_back({"Text", [this] { return Text(); }, [this](const std::string& s) { SetText(s); }});
}

// --- TProgressBar -----------------------------------------------------------

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 150, 16); }

void TProgressBar::CreateParams(TCreateParams& p) {
  // The common controls' class must exist before it can be superclassed;
  // registering it once serves every bar.
  static const bool registered = [] {
    using InitControls = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init = SystemFunctionAs<InitControls>("comctl32.dll", "InitCommonControlsEx");
    const INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
    return init && init(&icc);
  }();
  (void)registered;
  TWinControl::CreateParams(p);
  p.superclass = "msctls_progress32";
}

void TProgressBar::InitializeWindow() {
  TWinControl::InitializeWindow();
  // The range is set before the position, because PBM_SETPOS clamps to the current range.
  SendMessageW(Handle(), PBM_SETRANGE32, min_, max_);
  SendMessageW(Handle(), PBM_SETSTEP, step_, 0);
  SendMessageW(Handle(), PBM_SETPOS, position_, 0);
}

int TProgressBar::Position() const {
  if (!HandleAllocated()) return position_;
  return static_cast<int>(SendMessageW(const_cast<TProgressBar*>(this)->Handle(), PBM_GETPOS, 0, 0));
}

void TProgressBar::SetMin(int min) {
  min_ = min;
  // PBM_SETRANGE32 takes both bounds, so each bound's setter sends the pair.
  if (HandleAllocated()) SendMessageW(Handle(), PBM_SETRANGE32, min_, max_);
}

void TProgressBar::SetMax(int max) {
  max_ = max;
  if (HandleAllocated()) SendMessageW(Handle(), PBM_SETRANGE32, min_, max_);
}

void TProgressBar::SetPosition(int position) {
  position_ = position;
  if (HandleAllocated()) SendMessageW(Handle(), PBM_SETPOS, position, 0);
}

void TProgressBar::DescribeForScreenReaders(TAccessibleFacts& facts) {
  TWinControl::DescribeForScreenReaders(facts);
  facts.role = arProgressBar;
  facts.hasValue = true;
  const long long span = static_cast<long long>(max_) - min_;
  const long long done = static_cast<long long>(Position()) - min_;
  // Computed in 64 bits so max minus min cannot overflow. An empty or inverted range reports 100.
  // Min 0, Max 200 and Position 50 give 25%.
  const long long percent = span <= 0 ? 100 : std::clamp(done * 100 / span, 0LL, 100LL);
  facts.value = std::to_string(percent) + "%";
}

bool TProgressBar::SetProperty(const std::string& name, const TPropValue& v, TForm& root) {
  // Each value goes through its setter, so a live window follows at once.
  if (name == "Min") SetMin(IntValue(v, name));
  else if (name == "Max") SetMax(IntValue(v, name));
  else if (name == "Position") SetPosition(IntValue(v, name));
  else if (name == "Step") SetStep(IntValue(v, name));
  else return TWinControl::SetProperty(name, v, root);
  return true;
}

}  // namespace kx
