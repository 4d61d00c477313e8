/*
 * Reads windows through Active Accessibility. ClientObjectOf gets a window's client IAccessible,
 * and ReadAloud and FindByRole walk a top window plus its visible descendants, asking each for
 * role, name and value. A child id picks either the object itself (CHILDID_SELF) or one of its
 * simple elements, which are always queried through the parent object. Failed calls give empty
 * strings or role 0 rather than errors.
 */
#include "tests/e2e/screen_reader.h"

#include "tests/e2e/wide_text.h"

namespace e2e {

namespace {

VARIANT Child(long id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// Takes a pointer to member (get_accName or get_accValue) so one routine serves both. Any result
// other than S_OK, or a null BSTR, gives an empty string; otherwise the BSTR is freed after it is
// converted to UTF-8.
std::string Said(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), IAccessible& object, long id) {
  BSTR text = nullptr;
  if ((object.*get)(Child(id), &text) != S_OK || !text) return std::string();
  const std::string out = Utf8(text, SysStringLen(text));
  SysFreeString(text);
  return out;
}

long RoleOf(IAccessible& object, long id) {
  VARIANT role;
  VariantInit(&role);
  // Role 0 stands for a failed call or a role that is not an integer.
  if (object.get_accRole(Child(id), &role) != S_OK || role.vt != VT_I4) return 0;
  return role.lVal;
}

Spoken SpeakChild(IAccessible& object, long id) {
  return {RoleOf(object, id), Said(&IAccessible::get_accName, object, id),
          Said(&IAccessible::get_accValue, object, id)};
}

// The simple elements among the object's children: those that are no
// object (no window) of their own.
void AppendElements(IAccessible& object, std::vector<Spoken>& out) {
  long count = 0;
  if (object.get_accChildCount(&count) != S_OK) return;
  for (long id = 1; id <= count; ++id) {
    IDispatch* child = nullptr;
    // S_FALSE marks a simple element with no object of its own, and only those are listed. A child
    // that comes back with its own object is released and not listed here.
    const HRESULT got = object.get_accChild(Child(id), &child);
    if (child) child->Release();
    if (got == S_FALSE) out.push_back(SpeakChild(object, id));
  }
}

BOOL CALLBACK CollectVisible(HWND window, LPARAM data) {
  if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

std::vector<HWND> VisibleTree(HWND top) {
  // The top window comes first even when it is hidden; only its descendants are filtered by
  // visibility, in the order EnumChildWindows gives them.
  std::vector<HWND> windows{top};
  EnumChildWindows(top, CollectVisible, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace

AccessiblePtr ClientObjectOf(HWND window) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object))))
    return nullptr;
  return AccessiblePtr(object);
}

Spoken Speak(IAccessible& object) { return SpeakChild(object, CHILDID_SELF); }

std::string ValueOf(IAccessible& object) { return Said(&IAccessible::get_accValue, object, CHILDID_SELF); }

std::vector<Spoken> ReadAloud(HWND top) {
  std::vector<Spoken> out;
  for (HWND window : VisibleTree(top)) {
    const AccessiblePtr object = ClientObjectOf(window);
    if (!object) continue;
    out.push_back(Speak(*object));
    AppendElements(*object, out);
  }
  return out;
}

AccessiblePtr FindByRole(HWND top, long role) {
  for (HWND window : VisibleTree(top)) {
    AccessiblePtr object = ClientObjectOf(window);
    if (object && RoleOf(*object, CHILDID_SELF) == role) return object;
  }
  return nullptr;
}

}  // namespace e2e
