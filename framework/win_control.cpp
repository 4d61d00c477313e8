/*
 * Ties framework controls to system windows. Each control class is registered under its own name
 * with FrameworkWndProc as its procedure; when a system class is named, it is superclassed and its
 * procedure kept for default handling. Handle makes the window lazily through CreateWnd, and a
 * global map from window to control routes each message to MainWndProc and WindowProc until
 * WM_NCDESTROY removes the entry. Child notifications and color requests are reflected back to the
 * child that sent them. Windowless children are painted and clicked by their parent, and aligned
 * children are stacked along the edges of the border-inset client area.
 */
#include "framework/win_control.h"


#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "framework/accessible_object.h"
#include "framework/application.h"
#include "framework/form.h"
#include "framework/screen.h"
#include "framework/window_text.h"
#include "platform/file_io.h"
#include "platform/wide_path_win32.h"

namespace kx {

LRESULT CALLBACK FrameworkWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

namespace {

// Each live framework window's control: added by FrameworkWndProc on the first message and removed
// on WM_NCDESTROY.
std::unordered_map<HWND, TWinControl*>& ControlsByWindow() {
  static std::unordered_map<HWND, TWinControl*> map;
  return map;
}

// The window procedure each registered class had before we took it over.
std::map<std::string, WNDPROC>& ClassProcs() {
  static std::map<std::string, WNDPROC> procs;
  return procs;
}

// The control whose window CreateWindowExW is making right now: its first
// messages arrive before CreateWindowExW returns the handle.
TWinControl* gCreating = nullptr;

// Class names are ASCII: each byte is its character.
WideString WideName(const std::string& ascii) { return WideString(ascii.begin(), ascii.end()); }

// Registered, and superclassed, with the wide calls: every window of the
// framework is a Unicode window, whose text keeps what the system's code
// page cannot hold.
WNDPROC RegisterFrameworkClass(const TCreateParams& p) {
  // Each class name is registered once, and later calls return the procedure saved then. A failed
  // registration stores nothing, so it is tried again.
  const auto known = ClassProcs().find(p.className);
  if (known != ClassProcs().end()) return known->second;
  WNDCLASSW wc = {};
  WNDPROC original = DefWindowProcW;
  if (p.superclass) {
    if (!GetClassInfoW(nullptr, WideName(p.superclass).c_str(), &wc))
      throw Error(std::string("Window class ") + p.superclass + " is not available");
    original = wc.lpfnWndProc;
    // The system class supplies the style, cursor and brush. The global flag is dropped so that
    // the copy is registered for this module alone.
    wc.style &= ~CS_GLOBALCLASS;
  } else {
    // A class of our own gets double-click messages, the arrow cursor and no background brush,
    // since it paints its own background.
    wc.style = CS_DBLCLKS;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // The program's own icon for the caption and the taskbar, when it has one.
    wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
  }
  const WideString name = WideName(p.className);
  wc.lpfnWndProc = FrameworkWndProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = name.c_str();
  if (!RegisterClassW(&wc)) throw Error("Cannot register window class " + p.className);
  // DefaultHandler passes unhandled messages to this. For our own classes it is DefWindowProcW,
  // which is also how WndProc tells those classes apart.
  ClassProcs()[p.className] = original;
  return original;
}

}  // namespace

LRESULT CALLBACK FrameworkWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto& map = ControlsByWindow();
  auto it = map.find(window);
  TWinControl* control = it == map.end() ? nullptr : it->second;
  // The first message of a window being made binds it to the control that CreateWnd named. The
  // exchange clears gCreating so no other window can take that control.
  if (!control && gCreating) {
    control = std::exchange(gCreating, nullptr);
    control->handle_ = window;
    map[window] = control;
  }
  if (!control) {
    // A window of one of our classes that no control made.
    wchar_t name[64] = {};
    const int length = GetClassNameW(window, name, 64);
    // Our class names are ASCII; any other name matches none of them.
    const auto proc = ClassProcs().find(std::string(name, name + (length > 0 ? length : 0)));
    // Such a window still gets the superclassed system behaviour, or plain default handling for
    // our own classes.
    return proc != ClassProcs().end() ? CallWindowProcW(proc->second, window, msg, wParam, lParam)
                                      : DefWindowProcW(window, msg, wParam, lParam);
  }
  TMessage m{msg, wParam, lParam, 0};
  // MainWndProc catches exceptions so none crosses back into the system's message dispatch.
  control->MainWndProc(m);
  // Once the last message is handled, the entry and the handle go, so FindControl no longer finds
  // the window and a later Handle call makes a new one.
  if (msg == WM_NCDESTROY) {
    map.erase(window);
    control->handle_ = nullptr;
  }
  return m.Result;
}

TWinControl* TWinControl::FindControl(HWND window) {
  if (!window) return nullptr;
  const auto& map = ControlsByWindow();
  const auto it = map.find(window);
  if (it != map.end()) return it->second;
  return nullptr;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
  // Perform and MainWndProc both call through WindowProc, so whatever it is set to sees every
  // message.
  WindowProc = [this](TMessage& m) { WndProc(m); };
}

TWinControl::~TWinControl() {
  // The window goes first. Children are then detached over a copy, so changes to controls_ during
  // detaching cannot disturb the loop.
  DestroyHandle();
  for (TControl* c : std::vector<TControl*>(controls_)) c->SetParent(nullptr);
}

void TWinControl::MainWndProc(TMessage& m) {
  try {
    WindowProc(m);
  } catch (const std::exception& e) {
    Application().HandleException(e);
  }
}

LRESULT TWinControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage m{msg, wParam, lParam, 0};
  WindowProc(m);
  return m.Result;
}

HWND TWinControl::Handle() {
  if (!handle_) CreateWnd();
  return handle_;
}

void TWinControl::CreateParams(TCreateParams& p) {
  p.className = ClassName();
  p.caption = Caption();
  p.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (Visible()) p.style |= WS_VISIBLE;
  if (!Enabled()) p.style |= WS_DISABLED;
  if (tabStop_) p.style |= WS_TABSTOP;
  if (Parent()) p.parent = Parent()->Handle();
}

void TWinControl::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  if ((p.style & WS_CHILD) && !p.parent) throw Error("Control \"" + Name() + "\" has no parent window");
  defWndProc_ = RegisterFrameworkClass(p);
  // Set just before the call so FrameworkWndProc can bind the window before CreateWindowExW
  // returns, and cleared afterwards in case no message arrived.
  gCreating = this;
  const HWND h = CreateWindowExW(p.exStyle, WideName(p.className).c_str(), WideWindowText(p.caption).c_str(),
                                 p.style, Left(), Top(), Width(), Height(), p.parent, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  gCreating = nullptr;
  if (!h) throw Error("Cannot create the window of \"" + Name() + "\": " + LastErrorText());
  InitializeWindow();
  // Visible windowed children get their windows now; hidden ones wait until UpdateShowing asks for
  // a handle.
  for (TControl* c : controls_)
    if (c->IsWindowed() && c->Visible()) static_cast<TWinControl*>(c)->Handle();
}

void TWinControl::InitializeWindow() {
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
}

void TWinControl::DestroyHandle() {
  if (handle_) DestroyWindow(handle_);
}

void TWinControl::InsertControl(TControl* c) { controls_.push_back(c); }

void TWinControl::RemoveControl(TControl* c) {
  // Forgetting a pending press means a later button-up never clicks a control that is no longer a
  // child.
  if (c == mouseDown_) mouseDown_ = nullptr;
  controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
  if (c->Align() != alNone) Realign();
}

void TWinControl::SetBorderWidth(int width) {
  borderWidth_ = width;
  Realign();
  Invalidate();
}

int TWinControl::ClientWidth() const {
  RECT r;
  if (handle_ && GetClientRect(handle_, &r)) return r.right;
  return Width();
}

int TWinControl::ClientHeight() const {
  RECT r;
  if (handle_ && GetClientRect(handle_, &r)) return r.bottom;
  return Height();
}

RECT TWinControl::AlignRect() const {
  RECT r = {0, 0, ClientWidth(), ClientHeight()};
  // A border width of 4 on a 100×50 client leaves {4, 4, 96, 46} for aligned children.
  InflateRect(&r, -borderWidth_, -borderWidth_);
  return r;
}

void TWinControl::EnableAlign() {
  if (--alignLock_ == 0) Realign();
}

// A container inside a hidden one keeps its children where they are until it
// is shown: controls shown one by one in there then take the order of their
// places, not the order in which they were shown. The top-level control is
// laid out whether shown or not, so a form can size itself before it shows.
bool TWinControl::InHiddenContainer() const {
  for (const TControl* c = this; c->Parent(); c = c->Parent())
    if (!c->Visible()) return true;
  return false;
}

void TWinControl::RealignDeferred() {
  // Runs any layout that Realign put off while a container above was hidden, then does the same
  // for every visible windowed child.
  if (alignDeferred_) Realign();
  for (TControl* c : controls_)
    if (c->IsWindowed() && c->Visible()) static_cast<TWinControl*>(c)->RealignDeferred();
}

void TWinControl::Realign() {
  if (alignLock_ > 0) return;
  if (InHiddenContainer()) {
    alignDeferred_ = true;
    return;
  }
  alignDeferred_ = false;
  // Taken before the layout: a size that changes during it still differs
  // from this afterwards, and the next resize notice lays out again.
  alignedSize_ = {ClientWidth(), ClientHeight()};
  // While the lock is held, any Realign reached from inside AlignControls returns at once.
  ++alignLock_;
  AlignControls();
  --alignLock_;
}

void TWinControl::RealignIfResized() {
  if (ClientWidth() == alignedSize_.cx && ClientHeight() == alignedSize_.cy) return;
  Realign();
}

void TWinControl::AlignControls() {
  RECT r = AlignRect();
  // Top controls take space first, then bottom, left and right ones, and each client-aligned
  // control gets the whole rest.
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    for (TControl* c : controls_)
      if (c->Align() == align && c->Visible()) list.push_back(c);
    // Edge-aligned controls keep their order along the edge they stack on.
    std::stable_sort(list.begin(), list.end(), [align](TControl* a, TControl* b) {
      switch (align) {
        case alTop: return a->Top() < b->Top();
        // Bottom controls sort by their lower edge, lowest first, so the one nearest the bottom is
        // placed against it.
        case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
        case alLeft: return a->Left() < b->Left();
        case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
        default: return false;
      }
    });
    for (TControl* c : list) {
      // With r = {0,0,200,100}, a top control 20 high gets {0,0,200,20} and r.top becomes 20. A
      // left control 30 wide then gets height 80 at y 20, and r.left becomes 30.
      const int w = r.right - r.left, h = r.bottom - r.top;
      switch (align) {
        case alTop:
          c->SetBounds(r.left, r.top, w, c->Height());
          r.top += c->Height();
          break;
        case alBottom:
          c->SetBounds(r.left, r.bottom - c->Height(), w, c->Height());
          r.bottom -= c->Height();
          break;
        case alLeft:
          c->SetBounds(r.left, r.top, c->Width(), h);
          r.left += c->Width();
          break;
        case alRight:
          c->SetBounds(r.right - c->Width(), r.top, c->Width(), h);
          r.right -= c->Width();
          break;
        default:
          c->SetBounds(r.left, r.top, w, h);
          break;
      }
    }
  }
  // Every child, aligned or not, is then given the client size to hold its anchors against.
  for (TControl* c : controls_) c->AnchorTo(ClientWidth(), ClientHeight());
}

void TWinControl::BoundsChanged() {
  if (handle_)
    SetWindowPos(handle_, nullptr, Left(), Top(), Width(), Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // Lays the children out again only when the client size differs from the size at the last
  // layout.
  RealignIfResized();
}

void TWinControl::UpdateShowing() {
  // Without a parent window nothing is made here; CreateWnd makes visible children when the parent
  // gets its window.
  if (!Parent() || !Parent()->HandleAllocated()) return;
  if (Visible()) {
    Handle();
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else if (handle_) {
    ShowWindow(handle_, SW_HIDE);
  }
}

void TWinControl::SetVisible(bool visible) {
  if (visible == Visible()) return;
  TControl::SetVisible(visible);
  UpdateShowing();
  // Now shown, it runs the layouts that were held back while it was hidden.
  if (visible) RealignDeferred();
}

void TWinControl::SetEnabled(bool enabled) {
  TControl::SetEnabled(enabled);
  if (handle_) EnableWindow(handle_, enabled);
}

void TWinControl::SetCaption(const std::string& caption) {
  TControl::SetCaption(caption);
  if (handle_) SetWindowTextW(handle_, WideWindowText(caption).c_str());
}

void TWinControl::Invalidate() {
  if (handle_) InvalidateRect(handle_, nullptr, TRUE);
}

void TWinControl::SetFocus() { ::SetFocus(Handle()); }

void TWinControl::FontChanged() {
  TControl::FontChanged();
  if (handle_) SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
  for (TControl* c : controls_) c->ParentFontChanged();
}

HBRUSH TWinControl::ColorBrush() {
  // The brush is cached and made again only when Color changes, so color messages do not each
  // create a brush.
  if (!brush_ || brushColor_ != Color()) {
    brushColor_ = Color();
    brush_.reset(CreateSolidBrush(ColorToRGB(brushColor_)));
  }
  return brush_.get();
}

void TWinControl::DefaultHandler(TMessage& m) {
  if (!handle_) return;
  m.Result = CallWindowProcW(defWndProc_ ? defWndProc_ : DefWindowProcW, handle_, m.Msg, m.WParam,
                             m.LParam);
}

bool TWinControl::ReflectToChild(TMessage& m) {
  // WM_COMMAND and the WM_CTLCOLOR messages carry the sending child's window in lParam. That child
  // gets the message back as CN_BASE plus its number.
  TWinControl* child = FindControl(reinterpret_cast<HWND>(m.LParam));
  // Commands from menus and accelerators carry no window and fall through to default handling.
  if (!child || child == this) return false;
  m.Result = child->Perform(CN_BASE + m.Msg, m.WParam, m.LParam);
  return true;
}

TControl* TWinControl::GraphicControlAt(POINT p) {
  // The search starts from the last child, so where children overlap, the one painted on top wins.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    const RECT r = c->BoundsRect();
    if (!c->IsWindowed() && c->Visible() && PtInRect(&r, p)) return c;
  }
  return nullptr;
}

bool TWinControl::HandleMouse(TMessage& m) {
  const POINT p = {static_cast<short>(LOWORD(m.LParam)), static_cast<short>(HIWORD(m.LParam))};
  if (m.Msg == WM_LBUTTONDOWN) {
    mouseDown_ = GraphicControlAt(p);
    return mouseDown_ != nullptr;
  }
  // The press is forgotten whatever happens. A click counts only when the button goes up over the
  // same control it went down on.
  TControl* down = std::exchange(mouseDown_, nullptr);
  if (!down || GraphicControlAt(p) != down) return false;
  down->Click();
  return true;
}

void TWinControl::PaintWindow(HDC dc) {
  RECT r = {0, 0, ClientWidth(), ClientHeight()};
  FillRect(dc, &r, ColorBrush());
  Paint(dc);
  PaintControls(dc);
}

void TWinControl::PaintControls(HDC dc) {
  for (TControl* c : controls_) {
    if (c->IsWindowed() || !c->Visible()) continue;
    const SavedDC saved(dc);
    // Each windowless child draws in its own coordinates, clipped to its bounds. SavedDC restores
    // the clip and origin for the next child.
    IntersectClipRect(dc, c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
    OffsetViewportOrgEx(dc, c->Left(), c->Top(), nullptr);
    c->Paint(dc);
  }
}

void TWinControl::WmPaint(TMessage& m) {
  ScopedPaint paint(handle_);
  RECT r;
  GetClientRect(handle_, &r);
  // Drawn off screen first, so labels never flicker over their background.
  MemoryDC memory(CreateCompatibleDC(paint.dc()));
  // At least 1×1, so a client area of zero size still gets a valid bitmap.
  OwnedBitmap bitmap(CreateCompatibleBitmap(paint.dc(), std::max(1L, r.right), std::max(1L, r.bottom)));
  {
    ScopedSelect select(memory.get(), bitmap.get());
    PaintWindow(memory.get());
    BitBlt(paint.dc(), 0, 0, r.right, r.bottom, memory.get(), 0, 0, SRCCOPY);
  }
  m.Result = 0;
}

void TWinControl::WndProc(TMessage& m) {
  // Only our own classes are painted, erased and clicked by the framework; superclassed system
  // controls draw and click themselves.
  const bool ownClass = defWndProc_ == DefWindowProcW;
  switch (m.Msg) {
    case WM_PAINT:
      if (ownClass) return WmPaint(m);
      break;
    case WM_ERASEBKGND:
      if (ownClass) {
        m.Result = 1;  // WM_PAINT paints the whole area
        return;
      }
      break;
    case WM_SIZE:
      // The system handles the size first, so the client size that RealignIfResized reads is
      // already current.
      DefaultHandler(m);
      RealignIfResized();
      return;
    case WM_COMMAND:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
      if (ReflectToChild(m)) return;
      break;
    case CN_CTLCOLORBTN:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
    case CN_CTLCOLORLISTBOX: {
      // A reflected color request: this child answers with its font color, its background color
      // and its cached brush.
      const HDC dc = reinterpret_cast<HDC>(m.WParam);
      SetTextColor(dc, ColorToRGB(font_.Color()));
      SetBkColor(dc, ColorToRGB(Color()));
      m.Result = reinterpret_cast<LRESULT>(ColorBrush());
      return;
    }
    case WM_SETCURSOR:
      if (ScreenCursor() != crDefault) {
        ::SetCursor(CursorHandle(ScreenCursor()));
        m.Result = TRUE;
        return;
      }
      // Over this window's own client area, a windowless child's cursor takes precedence.
      if (LOWORD(m.LParam) == HTCLIENT && reinterpret_cast<HWND>(m.WParam) == handle_) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(handle_, &p);
        TControl* c = GraphicControlAt(p);
        if (c && c->Cursor() != crDefault) {
          ::SetCursor(CursorHandle(c->Cursor()));
          m.Result = TRUE;
          return;
        }
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      if (ownClass && HandleMouse(m)) return;
      break;
    case WM_GETOBJECT:
      // Screen readers get the windowless controls, roles and values from
      // the window's own object; anything else is the system's.
      m.Result = AnswerGetObject(handle_, m.WParam, m.LParam);
      if (m.Result != 0) return;
      break;
    default:
      break;
  }
  DefaultHandler(m);
}

bool TWinControl::SetProperty(const std::string& name, const TPropValue& v, TForm& root) {
  if (name == "TabOrder") IntValue(v, name);  // windows keep their creation order
  else if (name == "TabStop") tabStop_ = BoolValue(v, name);
  else if (name == "BorderWidth") SetBorderWidth(IntValue(v, name));
  else if (name == "ImeName") imeName_ = StringValue(v, name);
  else return TControl::SetProperty(name, v, root);
  return true;
}

// A window is named by the text it holds.
void TWinControl::DescribeForScreenReaders(TAccessibleFacts& facts) {
  TControl::DescribeForScreenReaders(facts);
  if (handle_) facts.name = WindowTextOf(handle_);
  if (tabStop_) facts.state |= asFocusable;
  if (handle_ && GetFocus() == handle_) facts.state |= asFocused;
}

void TWinControl::GetTextProperties(std::vector<TTextProperty>& out) {
  TControl::GetTextProperties(out);
  out.push_back({"ImeName", [this] { return imeName_; }, [this](const std::string& s) { imeName_ = s; }});
}

}  // namespace kx
