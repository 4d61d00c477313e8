/*
 * Decides which windows get a skin and attaches it. SkinWindowByClass reads a window's class name,
 * maps it to a skin kind, and calls the matching skin function. SkinWindow skins the existing
 * descendants of a top-level window first, then subclasses that window for its frame. Windows
 * created later are caught by a per-thread WH_CALLWNDPROC hook: at WM_CREATE it skins any window
 * that has a skinned ancestor. The hook handle and its start count are shared by StartSkinHook and
 * StopSkinHook. StartSkinEngine installs the hook last, and StopSkinEngine removes it first.
 */
#include "skin/skin_assign.h"

#include "framework/std_controls.h"
#include "skin/frame/frame_globals.h"
#include "skin/frame/frame_properties.h"
#include "skin/frame/frame_window_proc.h"
#include "skin/draw/paint_canvas.h"
#include "skin/controls/skin_button.h"
#include "skin/skin_class_table.h"
#include "skin/controls/skin_combo_box.h"
#include "skin/controls/skin_control.h"
#include "skin/controls/skin_delphi.h"
#include "skin/controls/skin_edit_box.h"
#include "skin/draw/skin_font.h"
#include "skin/controls/skin_progress_bar.h"
#include "skin/skin_properties.h"
#include "skin/subclass.h"

namespace kx {

namespace {

// One hook serves the whole thread, and gHookCount counts its starts.
HHOOK gHook = nullptr;
int gHookCount = 0;

BOOL CALLBACK SkinChildProc(HWND child, LPARAM) {
  // A window that already carries a skin object is left alone, so enumerating the children twice
  // never skins a control twice.
  if (!GetPropA(child, kPropControl)) SkinWindowByClass(child);
  return TRUE;
}

LRESULT CALLBACK SkinHookProc(int code, WPARAM wParam, LPARAM lParam) {
  // Negative codes must go straight to the next hook, unprocessed.
  if (code < 0) return CallNextHookEx(gHook, code, wParam, lParam);
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  // This hook runs before the target procedure sees WM_CREATE, so the skin is in place before the
  // control handles its own creation.
  if (call->message == WM_CREATE && call->lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(call->lParam);
    if (create->hwndParent && HasSkinnedAncestor(create->hwndParent)) {
      if (TWinControl* control = TWinControl::FindControl(call->hwnd))
        SkinFrameworkControl(*control);
      else
        SkinWindowByClass(call->hwnd);
    }
  }
  return CallNextHookEx(gHook, code, wParam, lParam);
}

}  // namespace

void SkinWindowByClass(HWND window) {
  if (!window) return;
  // GetClassNameW truncates to the buffer, so at most 31 characters arrive, the same limit
  // SkinKindOfClass compares.
  wchar_t name[kClassNameCompared + 1] = {};
  const int length = GetClassNameW(window, name, kClassNameCompared + 1);
  if (length <= 0) return;
  // The table's names are ASCII: a name with any other letter matches none.
  std::string ascii;
  for (int i = 0; i < length; ++i) ascii += name[i] < 0x80 ? static_cast<char>(name[i]) : '?';
  switch (SkinKindOfClass(ascii)) {
    case TSkinKind::Button: return SkinButtonWindow(window);
    case TSkinKind::Combo: return SkinComboWindow(window);
    case TSkinKind::Edit: return SkinEditWindow(window);
    case TSkinKind::Progress: return SkinProgressWindow(window);
    case TSkinKind::None: return;
  }
}

void SkinFrameworkControl(TWinControl& control) {
  const HWND window = control.Handle();
  SkinWindowByClass(window);
  // SkinControlOf is null when the class matched no kind, and then there is nothing to hook.
  if (TSkinControl* object = SkinControlOf(window)) HookFrameworkControl(*object, control);
}

void SkinWindow(HWND window) {
  // The kept-procedure property marks a window the engine already subclassed, so a second call
  // does nothing.
  if (GetPropA(window, kPropOldWndProc)) return;
  EnumChildWindows(window, SkinChildProc, 0);
  SubclassWindow(window, SkinFrameWndProc);
  SetPropA(window, kPropSkinWnd, reinterpret_cast<HANDLE>(1));
  // Stored before the flags, whose refresh paints a visible frame: it then
  // finds them (an absent colour would read as black). One recompute after.
  WriteIntProperty(window, kPropFrameId, kNoFrameId);
  WriteIntProperty(window, kPropFrameColor, kNoFrameColor);
  InitFrameFlags(window);
  RecomputeFrame(window);
  InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK SkinFrameWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Props and subclassing are removed only after the frame procedure has handled WM_DESTROY, so it
  // still finds its state there.
  const LRESULT result = FrameWindowProc(window, msg, wParam, lParam);
  if (msg == WM_DESTROY) {
    RemovePropA(window, kPropSkinWnd);
    UnsubclassWindow(window);
  }
  return result;
}

bool HasSkinnedAncestor(HWND window) {
  for (HWND w = window; w;) {
    if (GetPropA(w, kPropOldWndProc)) return true;
    // The walk stops at the first window without WS_CHILD. That window is still checked above, so
    // a control inside a skinned dialog counts.
    if (!(GetWindowLongW(w, GWL_STYLE) & WS_CHILD)) return false;
    w = reinterpret_cast<HWND>(GetWindowLongPtrW(w, GWLP_HWNDPARENT));
  }
  return false;
}

void StartSkinHook() {
  if (!gHook)
    gHook = SetWindowsHookExW(WH_CALLWNDPROC, SkinHookProc, GetModuleHandleW(nullptr),
                              GetCurrentThreadId());
  // Every start is counted, including those that find the hook already installed.
  ++gHookCount;
}

void StopSkinHook() {
  if (!gHook) return;
  // With two starts, the first stop only drops the count to 1; the second stop unhooks.
  if (--gHookCount > 0) return;
  UnhookWindowsHookEx(gHook);
  gHook = nullptr;
  gHookCount = 0;
}

bool SkinHookInstalled() { return gHook != nullptr; }

void PrepareSkinPanel(TPanel& panel) {
  panel.SetBorderStyleNone();
  panel.Font().SetName("Tahoma");
  for (TControl* child : panel.Controls()) {
    if (auto* nested = dynamic_cast<TPanel*>(child)) {
      PrepareSkinPanel(*nested);
    } else if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
      // Only controls that already have a window are skinned.
      if (windowed->Handle()) SkinFrameworkControl(*windowed);
    }
  }
}

void StartSkinEngine() {
  CreateSkinFont();
  CreateSharedPaintCanvas();
  StartSkinFrame();
  StartSkinHook();
}

void StopSkinEngine() {
  StopSkinHook();
  StopSkinFrame();
  DestroySharedPaintCanvas();
  DestroySkinFont();
}

}  // namespace kx
