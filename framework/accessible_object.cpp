/*
 * Builds the IAccessible object that a framework window hands to screen readers in answer to
 * WM_GETOBJECT. AnswerGetObject creates a TAccessibleWindow for the window's handle and passes it
 * to LresultFromObject. Every later question finds the window's control again by that handle and
 * maps a child id to that control (id 0) or to one of its visible children (id 1 and on). The
 * chosen control then fills in a TAccessibleFacts through DescribeForScreenReaders, and the get_
 * methods turn those facts into BSTRs and VARIANTs. AnnounceNameChange raises name-change events
 * using the same child numbering.
 */
#include "framework/accessible_object.h"

#include <oleacc.h>

#include <cwchar>
#include <vector>

#include "framework/win_control.h"
#include "platform/system_library.h"
#include "platform/wide_path_win32.h"

namespace kx {
namespace {

// The system's COM and accessibility calls, loaded on first use.
struct AccessibilityCalls {
  using CoInitializeExFn = HRESULT(WINAPI*)(void*, DWORD);
  using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, IUnknown*);
  using ObjectFromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
  using SysAllocStringLenFn = BSTR(WINAPI*)(const OLECHAR*, UINT);
  // Each pointer is null when its DLL or export cannot be found. AnswerGetObject creates no object
  // unless Usable holds, so the object's methods call these pointers without checking them.
  CoInitializeExFn coInitializeEx = SystemFunctionAs<CoInitializeExFn>("ole32.dll", "CoInitializeEx");
  LresultFromObjectFn lresultFromObject = SystemFunctionAs<LresultFromObjectFn>("oleacc.dll", "LresultFromObject");
  ObjectFromWindowFn objectFromWindow =
      SystemFunctionAs<ObjectFromWindowFn>("oleacc.dll", "AccessibleObjectFromWindow");
  SysAllocStringLenFn sysAllocStringLen = SystemFunctionAs<SysAllocStringLenFn>("oleaut32.dll", "SysAllocStringLen");
  bool Usable() const { return coInitializeEx && lresultFromObject && objectFromWindow && sysAllocStringLen; }
};

// A function-local static: the DLLs are looked up on the first call only, and later calls share
// the same pointers.
const AccessibilityCalls& Calls() {
  static const AccessibilityCalls calls;
  return calls;
}

// Converts the program's 8-bit text to UTF-16 and copies it into a new BSTR of exactly that
// length, which the caller frees; a null result from the allocator is reported as out of memory.
HRESULT Text(const std::string& text, BSTR* out) {
  if (!out) return E_INVALIDARG;
  const WideString wide = WideWindowText(text);
  *out = Calls().sysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// S_FALSE with a null string answers for a property the element does not have.
HRESULT NoText(BSTR* out) {
  if (out) *out = nullptr;
  return S_FALSE;
}

void SetLong(VARIANT* out, long value) {
  out->vt = VT_I4;
  out->lVal = value;
}

// The window's visible children in the order of the description: child id
// 1 is the first.
std::vector<TControl*> VisibleChildren(const TWinControl& control) {
  // Ids are positions in this list, and the list is rebuilt on every call, so hiding or showing a
  // control renumbers the ones after it.
  std::vector<TControl*> children;
  for (TControl* c : control.Controls())
    if (c->Visible()) children.push_back(c);
  return children;
}

// Where a control is on the screen: a window's own rectangle; a windowless
// control's place in its parent's client area.
RECT ScreenRect(TControl& control) {
  RECT r{};
  if (control.IsWindowed()) {
    GetWindowRect(static_cast<TWinControl&>(control).Handle(), &r);
    return r;
  }
  r = control.BoundsRect();
  // Without a parent window the rectangle stays in parent coordinates; MapWindowPoints converts
  // both corners by reading the RECT as two POINTs.
  if (control.Parent() && control.Parent()->HandleAllocated())
    MapWindowPoints(control.Parent()->Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// One object per WM_GETOBJECT answer; it holds only the window handle and its own reference count.
class TAccessibleWindow final : public IAccessible {
 public:
  explicit TAccessibleWindow(HWND window) : window_(window) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // One vtable serves all three interfaces, since IAccessible derives from IDispatch, which
    // derives from IUnknown.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  // Interlocked so the count stays exact under concurrent calls; the object deletes itself when
  // the count reaches zero.
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // Readers call IAccessible's own methods; there is no type information.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    // The parent is the system's object for the same window (OBJID_WINDOW), which frames this
    // client object.
    return Calls().objectFromWindow(window_, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                    reinterpret_cast<void**>(parent));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    TWinControl* control = Control();
    // E_FAIL once the window's control is gone.
    if (!control || !count) return E_FAIL;
    *count = static_cast<long>(VisibleChildren(*control).size());
    return S_OK;
  }
  // A child with a window of its own is a full object (the system's object
  // of that window); a windowless one is a simple element of this one.
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    TControl* element = Element(child);
    // Id 0 names the window itself rather than a child, so it is rejected along with unknown ids;
    // a windowless child gets S_FALSE and no object, and the reader then asks this object about it
    // by id.
    if (!element || element == Control()) return E_INVALIDARG;
    if (!element->IsWindowed()) return S_FALSE;
    return Calls().objectFromWindow(static_cast<TWinControl*>(element)->Handle(), static_cast<DWORD>(OBJID_WINDOW),
                                    __uuidof(IDispatch), reinterpret_cast<void**>(out));
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    TAccessibleFacts facts;
    if (!Describe(child, facts)) return E_INVALIDARG;
    return Text(facts.name, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    TAccessibleFacts facts;
    if (!Describe(child, facts)) return E_INVALIDARG;
    // A control whose facts carry no value answers S_FALSE rather than an empty string.
    if (!facts.hasValue) return NoText(value);
    return Text(facts.value, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* out) override { return NoText(out); }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    TAccessibleFacts facts;
    if (!role) return E_POINTER;
    if (!Describe(child, facts)) return E_INVALIDARG;
    SetLong(role, facts.role);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    TAccessibleFacts facts;
    if (!state) return E_POINTER;
    if (!Describe(child, facts)) return E_INVALIDARG;
    SetLong(state, static_cast<long>(facts.state));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* out) override { return NoText(out); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (topic) *topic = 0;
    return NoText(file);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    TAccessibleFacts facts;
    if (!Describe(child, facts)) return E_INVALIDARG;
    if (facts.accessKey == 0) return NoText(out);
    // An access key of 'O', for example, is reported as "Alt+O".
    return Text(std::string("Alt+") + facts.accessKey, out);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) return E_POINTER;
    // Only the window itself is reported as focused; focus anywhere else, even in a child window,
    // gives VT_EMPTY and S_FALSE.
    if (GetFocus() == window_) {
      SetLong(focus, CHILDID_SELF);
      return S_OK;
    }
    focus->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (selection) selection->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    TAccessibleFacts facts;
    if (!Describe(child, facts)) return E_INVALIDARG;
    if (!facts.action || !action) return NoText(action);
    *action = Calls().sysAllocStringLen(facts.action, static_cast<UINT>(wcslen(facts.action)));
    return *action ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    TControl* element = Element(child);
    if (!element || !left || !top || !width || !height) return E_INVALIDARG;
    RECT r{};
    // The window's own location is its client area in screen coordinates, because this object
    // answers for OBJID_CLIENT; children are placed by ScreenRect.
    if (element == Control()) {
      GetClientRect(window_, &r);
      MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    } else {
      r = ScreenRect(*element);
    }
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override {
    if (end) end->vt = VT_EMPTY;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
    TWinControl* control = Control();
    if (!control || !out) return E_FAIL;
    out->vt = VT_EMPTY;
    RECT client{};
    GetClientRect(window_, &client);
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const POINT p{x, y};
    // x and y are screen coordinates; a point outside the client area gets S_FALSE and VT_EMPTY.
    if (!PtInRect(&client, p)) return S_FALSE;
    const std::vector<TControl*> children = VisibleChildren(*control);
    // Walks backward so that where children overlap, the one painted last wins; with three visible
    // children it tests ids 3, 2, then 1.
    for (size_t i = children.size(); i-- > 0;) {  // the topmost first
      const RECT r = ScreenRect(*children[i]);
      if (!PtInRect(&r, p)) continue;
      VARIANT id{};
      // The id is the position plus one, the same numbering Element uses.
      SetLong(&id, static_cast<long>(i + 1));
      IDispatch* object = nullptr;
      // A windowed child is returned as its own object, with a reference the caller owns; a
      // windowless one is returned as its id.
      if (get_accChild(id, &object) == S_OK && object) {
        out->vt = VT_DISPATCH;
        out->pdispVal = object;
      } else {
        *out = id;
      }
      return S_OK;
    }
    // A point inside the client area but on no child is the window itself.
    SetLong(out, CHILDID_SELF);
    return S_OK;
  }
  // A push button is pressed as a click would press it, after the call.
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    TAccessibleFacts facts;
    TControl* element = Element(child);
    if (!element || !Describe(child, facts)) return E_INVALIDARG;
    if (!facts.action || !element->IsWindowed()) return DISP_E_MEMBERNOTFOUND;
    // The message is posted, not sent, so the click runs from the message loop after this call
    // returns; a windowless element has no handle that could receive BM_CLICK.
    PostMessageW(static_cast<TWinControl*>(element)->Handle(), BM_CLICK, 0, 0);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  // None once the window is gone.
  TWinControl* Control() const { return TWinControl::FindControl(window_); }
  // The control a child id names: 0 the window's own, 1 and on its visible
  // children; none for any other id.
  TControl* Element(const VARIANT& child) const {
    TWinControl* control = Control();
    // The child id must be VT_I4; with four visible children, for example, id 4 gives children[3]
    // and id 5 gives none.
    if (!control || child.vt != VT_I4) return nullptr;
    if (child.lVal == CHILDID_SELF) return control;
    const std::vector<TControl*> children = VisibleChildren(*control);
    if (child.lVal < 1 || static_cast<size_t>(child.lVal) > children.size()) return nullptr;
    return children[static_cast<size_t>(child.lVal - 1)];
  }
  bool Describe(const VARIANT& child, TAccessibleFacts& facts) const {
    TControl* element = Element(child);
    // False for any id that Element rejects; otherwise the control fills in facts starting from
    // TAccessibleFacts's defaults.
    if (!element) return false;
    element->DescribeForScreenReaders(facts);
    return true;
  }

  HWND window_;
  // Starts at 1 for the creator, AnswerGetObject, which releases that reference after handing the
  // object over.
  LONG references_ = 1;
};

}  // namespace

void AnnounceNameChange(TControl& control) {
  TWinControl* parent = control.Parent();
  // Hidden controls have no child id, and a parent without a window has no handle to raise the
  // event on.
  if (!parent || !parent->HandleAllocated() || !control.Visible()) return;
  const std::vector<TControl*> children = VisibleChildren(*parent);
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i] == &control)
      NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, parent->Handle(), OBJID_CLIENT, static_cast<LONG>(i + 1));
}

LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam) {
  if (static_cast<LONG>(lParam) != OBJID_CLIENT || !TWinControl::FindControl(window)) return 0;
  const AccessibilityCalls& calls = Calls();
  if (!calls.Usable()) return 0;
  // Once for the window's thread; the object is handed over through COM.
  static const HRESULT started = calls.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  (void)started;
  auto* object = new TAccessibleWindow(window);
  // LresultFromObject takes its own reference, so releasing the creator's reference leaves the
  // object alive only while the system holds it. A negative failure code is turned into 0, and the
  // system's default object answers instead.
  const LRESULT answer = calls.lresultFromObject(__uuidof(IAccessible), wParam, object);
  object->Release();
  return answer > 0 ? answer : 0;
}

}  // namespace kx
