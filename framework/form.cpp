/*
 * Runs a top-level window built from a form description. Initialize parses the description, scales
 * it to the system dpi and loads it onto the form, and only then do derived forms bind their
 * fields. ScaleTo reapplies just the design's lengths at a new dpi, pausing alignment in every
 * container until all of them are in. Showing, hiding, modal loops and closing pass through
 * SetVisible, ShowModal, Close and CloseQuery, which raise the form's events. WndProc routes
 * close, activation, move, dpi and min/max messages into them, and the push-button helpers mimic
 * the dialog manager's default look, arrow moves and access keys.
 */
#include "framework/form.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "framework/access_keys.h"
#include "framework/application.h"
#include "framework/dpi_scale.h"
#include "framework/form_loader.h"
#include "framework/form_scaling.h"
#include "framework/screen_dpi.h"
#include "framework/std_controls.h"

namespace kx {

// BeforeDestruction runs while the object is still a whole derived form, so OnDestroy handlers and
// virtual calls see every part of it. A null pointer is ignored.
void TFormDeleter::operator()(TForm* form) const {
  if (!form) return;
  form->BeforeDestruction();
  delete form;
}

// A form keeps a font of its own, starts hidden, and is 320×240 until the description sets other
// bounds.
TForm::TForm(TComponent* owner) : TWinControl(owner) {
  SetParentFont(false);
  SetVisible(false);
  SetBounds(0, 0, 320, 240);
}

// This also destroys the window of a form deleted directly rather than through TFormDeleter.
TForm::~TForm() { DestroyHandle(); }

// The bytes go to toupper as unsigned char values, as it requires.
std::string TForm::DescriptionText() {
  std::string name = ClassName();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return LoadDescriptionResource(name);
}

// design_ keeps the unscaled design, so every later ScaleTo starts from the 96-dpi values instead
// of compounding rounding. Fields are bound after ReadForm, because Bind looks up components by
// name.
void TForm::Initialize() {
  design_ = ParseFormDescription(DescriptionText(), ClassName());
  dpi_ = SystemDpi();
  ReadForm(*this, ScaleFormNode(design_, dpi_));
  BindFields();
}

// Example: 75 design pixels at 120 dpi give 9000 + 48 = 9048, and 9048 / 96 = 94.
int TForm::Scaled(int designPixels) const { return ScaleToDpi(designPixels, dpi_); }

namespace {

// The lengths (and faces) of one node and its children, onto the components
// of `root`.
// The form's own place and client size are left to the form; every
// container holds its alignment until all lengths are in, so edge-aligned
// controls stack in the order of their design places again.
void ApplyLengths(TForm& root, TComponent& component, const TFormNode& node,
                  std::vector<TWinControl*>& paused) {
  // A windowed component's alignment is paused before its own lengths and its children's are set.
  // The caller resumes the paused containers in push order, outermost first. Components that are
  // not controls get no properties, but their children are still walked. A child whose name
  // FindComponent does not know is skipped.
  auto* control = dynamic_cast<TControl*>(&component);
  if (auto* windowed = dynamic_cast<TWinControl*>(&component)) {
    windowed->DisableAlign();
    paused.push_back(windowed);
  }
  const bool isRoot = &component == &root;
  for (const auto& [name, value] : node.properties) {
    if (!control || !(IsDesignLength(name) || name == "Font.Name")) continue;
    if (isRoot && (name == "Left" || name == "Top" || name == "ClientWidth" || name == "ClientHeight")) continue;
    control->SetProperty(name, value, root);
  }
  for (const TFormNode& child : node.children)
    if (TComponent* c = root.FindComponent(child.name)) ApplyLengths(root, *c, child, paused);
}

}  // namespace

namespace {

// SendMessage returns only after the child has handled the message. Returning TRUE lets the
// enumeration visit every descendant window.
BOOL CALLBACK TellDpi(HWND child, LPARAM dpi) {
  ::SendMessageW(child, WM_KX_DPICHANGED_AFTERPARENT, static_cast<WPARAM>(dpi), 0);
  return TRUE;
}

}  // namespace

// An unusable dpi falls back to 96, and an unchanged dpi does nothing. Only windows receive the
// dpi message, and only when the form has a handle. DpiChanged runs last, after both the lengths
// and the child fonts.
void TForm::ScaleTo(int dpi) {
  dpi = UsableDpi(dpi);
  if (dpi == dpi_) return;
  dpi_ = dpi;
  std::vector<TWinControl*> paused;  // outermost first
  ApplyLengths(*this, *this, ScaleFormNode(design_, dpi_), paused);
  for (TWinControl* container : paused) container->EnableAlign();
  // The controls' own fonts first: the form's fitting measures with them.
  if (HandleAllocated()) ::EnumChildWindows(Handle(), TellDpi, dpi_);
  DpiChanged();
}

// The system proposes the window's place at the new dpi; the form takes
// its top-left and lays itself out, then keeps the client size it chose.
void TForm::MoveToDpi(int dpi, const RECT& suggested) {
  // ApplyLengths skips the root's Left, Top and client size, so this suggested rectangle survives
  // the rescaling that follows.
  SetBounds(suggested.left, suggested.top, suggested.right - suggested.left, suggested.bottom - suggested.top);
  ScaleTo(dpi);
}

void TForm::AfterConstruction() {
  if (OnCreate) OnCreate(this);
}

// destroying_ makes this run once, whether TFormDeleter calls it or it is called again later.
void TForm::BeforeDestruction() {
  if (destroying_) return;
  destroying_ = true;
  if (OnDestroy) OnDestroy(this);
  DestroyHandle();
}

// Takes the window styles from CreateParams and grows the client rectangle by their frame, so
// OuterSize(0, 0) is the frame alone.
SIZE TForm::OuterSize(int clientWidth, int clientHeight) const {
  TCreateParams p;
  const_cast<TForm*>(this)->CreateParams(p);
  RECT r = {0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&r, p.style, FALSE, p.exStyle);
  return {r.right - r.left, r.bottom - r.top};
}

// With a window, the live client rectangle is used. Without one, the client width is the outer
// width minus the frame computed from the current styles.
int TForm::ClientWidth() const {
  RECT r;
  if (HandleAllocated() && GetClientRect(const_cast<TForm*>(this)->Handle(), &r)) return r.right;
  return Width() - (OuterSize(0, 0).cx);
}

// The same rule as ClientWidth, for heights.
int TForm::ClientHeight() const {
  RECT r;
  if (HandleAllocated() && GetClientRect(const_cast<TForm*>(this)->Handle(), &r)) return r.bottom;
  return Height() - (OuterSize(0, 0).cy);
}

void TForm::SetClientSize(int width, int height) {
  // With a window, its own frame decides (it may be drawn by someone else):
  // the outer size changes by what the client area lacks.
  RECT outer, client;
  if (HandleAllocated() && GetWindowRect(Handle(), &outer) && GetClientRect(Handle(), &client)) {
    SetBounds(Left(), Top(), (outer.right - outer.left) - client.right + width,
              (outer.bottom - outer.top) - client.bottom + height);
    return;
  }
  // Without a window, the frame comes from the styles CreateParams gives now, so the border style
  // and icons must already be set.
  const SIZE size = OuterSize(width, height);
  SetBounds(Left(), Top(), size.cx, size.cy);
}

// The flag is kept for a window made later, and InitializeWindow applies it then. An existing
// window changes its z-order without moving, sizing or being activated.
void TForm::SetStayOnTop(bool onTop) {
  stayOnTop_ = onTop;
  if (HandleAllocated())
    SetWindowPos(Handle(), onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Every form clips its children and siblings. The system menu can go with any border style, while
// the minimize and maximize boxes are only requested for single and sizeable borders.
// ownerWindow_, null by default, goes in as the parent.
void TForm::CreateParams(TCreateParams& p) {
  p.className = ClassName();
  p.caption = Caption();
  p.style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  switch (borderStyle_) {
    case bsNone: p.style |= WS_POPUP; break;
    case bsSingle: p.style |= WS_CAPTION | WS_BORDER; break;
    case bsDialog:
      p.style |= WS_CAPTION | WS_POPUP;
      p.exStyle |= WS_EX_DLGMODALFRAME;
      break;
    case bsSizeable: p.style |= WS_CAPTION | WS_THICKFRAME; break;
  }
  if (borderIcons_ & biSystemMenu) p.style |= WS_SYSMENU;
  if (borderStyle_ != bsDialog && borderStyle_ != bsNone) {
    if (borderIcons_ & biMinimize) p.style |= WS_MINIMIZEBOX;
    if (borderIcons_ & biMaximize) p.style |= WS_MAXIMIZEBOX;
  }
  if (stayOnTop_) p.exStyle |= WS_EX_TOPMOST;
  p.parent = ownerWindow_;
}

void TForm::InitializeWindow() {
  TWinControl::InitializeWindow();
  if (stayOnTop_) SetStayOnTop(true);
}

// Only poScreenCenter moves the form, to the middle of the primary screen. For example, a 400-wide
// form on a 1920-wide screen gets left 760.
void TForm::PlaceOnScreen() {
  if (position_ != poScreenCenter) return;
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  SetBounds((sw - Width()) / 2, (sh - Height()) / 2, Width(), Height());
}

// Hiding clears the flag before hiding the window, and OnHide fires only when the form was
// visible. A form already on screen returns early. Otherwise the handle is made first, and Realign
// and PlaceOnScreen run while the window is still hidden.
void TForm::SetVisible(bool visible) {
  if (!visible) {
    const bool was = Visible();
    TControl::SetVisible(false);
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
    if (was && OnHide) OnHide(this);
    return;
  }
  if (Visible() && HandleAllocated() && IsWindowVisible(Handle())) return;
  Handle();
  // OnShow runs before the window appears; centring uses the size it sets.
  if (OnShow) OnShow(this);
  Realign();
  PlaceOnScreen();
  TControl::SetVisible(true);
  ShowWindow(Handle(), SW_SHOWNORMAL);
}

namespace {

// Records the windows ShowModal disabled, so exactly those are enabled again afterwards. keep is
// the modal form's own window.
struct DisabledWindows {
  HWND keep;
  std::vector<HWND> windows;
};

// Only visible, enabled windows are disabled and recorded, so a window that was already disabled
// stays disabled when the modal loop ends.
BOOL CALLBACK DisableOther(HWND w, LPARAM param) {
  auto* d = reinterpret_cast<DisabledWindows*>(param);
  if (w != d->keep && IsWindowVisible(w) && IsWindowEnabled(w)) {
    EnableWindow(w, FALSE);
    d->windows.push_back(w);
  }
  return TRUE;
}

}  // namespace

// Handle() is taken before the enumeration, so the form's own window is the one left enabled.
// Restore's destructor re-enables the recorded windows and reactivates the previous one, also when
// the loop is left by an exception. The loop pumps one message at a time until a result is set.
// Termination forces mrCancel, and a veto from CloseQuery resets the result to mrNone so the loop
// goes on.
int TForm::ShowModal() {
  if (Visible() && HandleAllocated() && IsWindowVisible(Handle()))
    throw Error("Cannot make a visible window modal");
  const HWND active = GetActiveWindow();
  DisabledWindows disabled{Handle(), {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableOther, reinterpret_cast<LPARAM>(&disabled));
  struct Restore {
    DisabledWindows& d;
    HWND active;
    ~Restore() {
      for (HWND w : d.windows)
        if (IsWindow(w)) EnableWindow(w, TRUE);
      if (active && IsWindow(active)) SetActiveWindow(active);
    }
  } restore{disabled, active};

  modal_ = true;
  modalResult_ = mrNone;
  Show();
  while (modalResult_ == mrNone) {
    Application().HandleMessage();
    if (Application().Terminated()) modalResult_ = mrCancel;
    if (modalResult_ != mrNone && !CloseQuery()) modalResult_ = mrNone;
  }
  modal_ = false;
  Hide();
  return modalResult_;
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

// A modal form only sets mrCancel here, and ShowModal's loop then asks CloseQuery and hides it. A
// modeless form asks CloseQuery itself.
void TForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  Hide();
}

namespace {

// Every push button on the form, in the order of the description.
void CollectPushButtons(TWinControl* parent, std::vector<TButton*>& out) {
  // Searches depth-first in Controls() order; a button's own children are not searched.
  for (TControl* c : parent->Controls()) {
    if (auto* b = dynamic_cast<TButton*>(c)) out.push_back(b);
    else if (auto* w = dynamic_cast<TWinControl*>(c)) CollectPushButtons(w, out);
  }
}

std::vector<TButton*> PushButtonsOf(TWinControl* parent) {
  std::vector<TButton*> out;
  CollectPushButtons(parent, out);
  return out;
}

// The same buttons, starting after the focused one and going round the end.
std::vector<TButton*> FromFocus(std::vector<TButton*> buttons) {
  // Rotating to just after the focused button makes that button last: [A,B,C] with B focused gives
  // [C,A,B]. Without a focused button the order is unchanged.
  const HWND focus = GetFocus();
  const auto focused = std::find_if(buttons.begin(), buttons.end(),
                                    [focus](TButton* b) { return b->HandleAllocated() && b->Handle() == focus; });
  if (focused != buttons.end()) std::rotate(buttons.begin(), focused + 1, buttons.end());
  return buttons;
}

}  // namespace

// Returns the first button in collection order that is Default and Showing, so a hidden default
// button is passed over.
TButton* TForm::DefaultButton() {
  for (TButton* b : PushButtonsOf(this))
    if (b->Default() && b->Showing()) return b;
  return nullptr;
}

// A focused push button gets the look. Otherwise the look goes to DefaultButton(), or to no button
// when that returns null.
void TForm::MoveDefaultLook(HWND focus) {
  const std::vector<TButton*> buttons = PushButtonsOf(this);
  const auto focused = std::find_if(buttons.begin(), buttons.end(), [focus](TButton* b) {
    return b->HandleAllocated() && b->Handle() == focus;
  });
  TButton* look = focused != buttons.end() ? *focused : DefaultButton();
  // The old look goes first, so two buttons never wear it at once.
  for (TButton* b : buttons)
    if (b != look) b->ShowDefaultLook(false);
  if (look) look->ShowDefaultLook(true);
}

// The list holds only showing, enabled buttons, reversed for Left and Up. After FromFocus the
// focused button is last, so the key is taken only when the focus is on one of them. Example:
// [A,B,C] with C focused and Right stays [A,B,C], and A gets the focus.
bool TForm::DialogArrow(WPARAM key) {
  const bool back = key == VK_LEFT || key == VK_UP;
  if (!back && key != VK_RIGHT && key != VK_DOWN) return false;
  std::vector<TButton*> buttons;
  for (TButton* b : PushButtonsOf(this))
    if (b->Showing() && b->Enabled()) buttons.push_back(b);
  if (back) std::reverse(buttons.begin(), buttons.end());
  // FromFocus puts the button after the focused one first.
  const std::vector<TButton*> next = FromFocus(buttons);
  if (next.empty() || next.back()->Handle() != GetFocus()) return false;
  next.front()->SetFocus();
  return true;
}

// Example: Save and Send are both marked S and Save has the focus. The list from the focus puts
// Send before Save, so Send gets the focus and neither button is clicked.
bool TForm::DialogChar(char key) {
  std::vector<TButton*> buttons;
  for (TButton* b : PushButtonsOf(this))
    if (b->Showing() && b->Enabled()) buttons.push_back(b);
  std::vector<TButton*> marked;
  for (TButton* b : FromFocus(buttons))
    if (IsAccessKey(key, b->Caption())) marked.push_back(b);
  if (marked.empty()) return false;
  marked.front()->SetFocus();
  if (marked.size() == 1) marked.front()->Click();
  return true;
}

void TForm::DoKeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

// WM_CLOSE goes through Close, so OnCloseQuery and modal handling apply and the default handler is
// not called. WM_ACTIVATE lets the default handling run first, then OnActivate fires on activation
// but not on deactivation. WM_DPICHANGED carries the new dpi in the high word of wParam and the
// suggested rectangle in lParam.
void TForm::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_CLOSE:
      Close();
      m.Result = 0;
      return;
    case WM_ACTIVATE:
      DefaultHandler(m);
      if (LOWORD(m.WParam) != WA_INACTIVE && OnActivate) OnActivate(this);
      return;
    case WM_WINDOWPOSCHANGED: {
      // The window has its new place already: the bounds are taken before
      // the WM_SIZE this sends lays out, so that layout sees them.
      const auto* wp = reinterpret_cast<const WINDOWPOS*>(m.LParam);
      // Only moves and resizes refresh the stored bounds and realign; a change of z-order alone
      // passes straight to the default handler.
      const bool changed = !(wp->flags & SWP_NOMOVE) || !(wp->flags & SWP_NOSIZE);
      if (changed) {
        RECT r;
        GetWindowRect(Handle(), &r);
        StoreBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
      }
      DefaultHandler(m);
      if (changed) RealignIfResized();
      return;
    }
    case WM_DPICHANGED:
      MoveToDpi(HIWORD(m.WParam), *reinterpret_cast<const RECT*>(m.LParam));
      m.Result = 0;
      return;
    // The defaults come first. Then each constraint above 0 overrides a tracking limit, so
    // resizing by the user obeys the limits SetBounds clamps to.
    case WM_GETMINMAXINFO: {
      DefaultHandler(m);
      auto* mmi = reinterpret_cast<MINMAXINFO*>(m.LParam);
      if (Constraints().MinWidth > 0) mmi->ptMinTrackSize.x = Constraints().MinWidth;
      if (Constraints().MinHeight > 0) mmi->ptMinTrackSize.y = Constraints().MinHeight;
      if (Constraints().MaxWidth > 0) mmi->ptMaxTrackSize.x = Constraints().MaxWidth;
      if (Constraints().MaxHeight > 0) mmi->ptMaxTrackSize.y = Constraints().MaxHeight;
      return;
    }
    default:
      TWinControl::WndProc(m);
  }
}

// Names are registered by Handler calls in derived forms. An unknown name in the description
// throws, giving the form class and the name.
TNotifyEvent TForm::NotifyHandler(const std::string& name) const {
  const auto it = notifyHandlers_.find(name);
  if (it == notifyHandlers_.end()) throw Error("Form " + ClassName() + " has no handler " + name);
  return it->second;
}

TCloseQueryEvent TForm::CloseQueryHandler(const std::string& name) const {
  const auto it = closeQueryHandlers_.find(name);
  if (it == closeQueryHandlers_.end()) throw Error("Form " + ClassName() + " has no handler " + name);
  return it->second;
}

TKeyPressEvent TForm::KeyPressHandler(const std::string& name) const {
  const auto it = keyPressHandlers_.find(name);
  if (it == keyPressHandlers_.end()) throw Error("Form " + ClassName() + " has no handler " + name);
  return it->second;
}

// Client sizes are only remembered here and are applied by PropertiesLoaded. The style fields are
// just stored, because they shape the window when it is made. FormStyle is stay-on-top only for
// fsStayOnTop, and Position centres only for poScreenCenter. Names the form does not know fall
// back to TWinControl.
bool TForm::SetProperty(const std::string& name, const TPropValue& v, TForm& root) {
  if (name == "ClientWidth") pendingClientWidth_ = IntValue(v, name);
  else if (name == "ClientHeight") pendingClientHeight_ = IntValue(v, name);
  else if (name == "BorderStyle")
    borderStyle_ = EnumAs<TBorderStyle>(v, name, {{"bsNone", bsNone}, {"bsSingle", bsSingle},
                                                  {"bsSizeable", bsSizeable}, {"bsDialog", bsDialog}});
  else if (name == "BorderIcons")
    borderIcons_ = SetValue(v, name, {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize},
                                      {"biMaximize", biMaximize}});
  else if (name == "FormStyle") stayOnTop_ = IdentValue(v, name) == "fsStayOnTop";
  else if (name == "KeyPreview") keyPreview_ = BoolValue(v, name);
  else if (name == "Position") position_ = IdentValue(v, name) == "poScreenCenter" ? poScreenCenter : poDesigned;
  else if (name == "OnCreate") OnCreate = root.NotifyHandler(IdentValue(v, name));
  else if (name == "OnShow") OnShow = root.NotifyHandler(IdentValue(v, name));
  else if (name == "OnActivate") OnActivate = root.NotifyHandler(IdentValue(v, name));
  else if (name == "OnDestroy") OnDestroy = root.NotifyHandler(IdentValue(v, name));
  else if (name == "OnHide") OnHide = root.NotifyHandler(IdentValue(v, name));
  else if (name == "OnCloseQuery") OnCloseQuery = root.CloseQueryHandler(IdentValue(v, name));
  else if (name == "OnKeyPress") OnKeyPress = root.KeyPressHandler(IdentValue(v, name));
  else return TWinControl::SetProperty(name, v, root);
  return true;
}

// Every form is reported as a dialog, on top of the base facts.
void TForm::DescribeForScreenReaders(TAccessibleFacts& facts) {
  TWinControl::DescribeForScreenReaders(facts);
  facts.role = arDialog;
}

// A pending value of -1 means the description gave none, and that side keeps its current client
// size.
void TForm::PropertiesLoaded() {
  // The client size depends on the border style, whatever order they came in.
  if (pendingClientWidth_ >= 0 || pendingClientHeight_ >= 0)
    SetClientSize(pendingClientWidth_ >= 0 ? pendingClientWidth_ : ClientWidth(),
                  pendingClientHeight_ >= 0 ? pendingClientHeight_ : ClientHeight());
}

}  // namespace kx
