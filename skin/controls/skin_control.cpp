#include "skin/controls/skin_control.h"

#include <exception>
#include <utility>

#include "framework/application.h"
#include "framework/gdi_handles.h"
#include "skin/draw/paint_canvas.h"
#include "skin/controls/skin_delphi.h"
#include "skin/skin_properties.h"
#include "skin/skin_trace.h"
#include "skin/subclass.h"

namespace kx {
namespace {

// DeleteSkinControl with the cell already looked up.
void DeleteSkinCell(HWND window, TSkinCell* cell) {
  TraceScope trace("DeleteSkinControl");
  if (window != nullptr) {
    UnsubclassWindow(window);
    ::RemovePropA(window, kPropControl);
  }
  delete cell;
}

// Holds the object for one message; the Unlock may delete it.
class NestingGuard {
 public:
  explicit NestingGuard(TSkinControl& object) : object_(object) { object_.Lock(); }
  ~NestingGuard() { object_.Unlock(); }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  TSkinControl& object_;
};

LRESULT DispatchToSkin(TSkinControl& object, HWND window, UINT msg, WPARAM wParam,
                       LPARAM lParam) {
  NestingGuard guard(object);
  LRESULT result = 0;
  try {
    if (object.HandleMessage(msg, wParam, lParam, result)) return result;
    return CallOldWndProc(window, msg, wParam, lParam);
  } catch (const std::exception& e) {
    // An exception cannot travel through the window system's frames: it ends
    // here, in the framework's general error report.
    Application().HandleException(e);
    return result;
  }
}

// Binds the canvas to a DC for one paint. What was bound before comes back
// afterwards: a paint may cause another control's paint on the way.
class CanvasBinding {
 public:
  CanvasBinding(TCanvas& canvas, HDC dc) : canvas_(canvas), previous_(canvas.Handle()) {
    canvas_.SetHandle(dc);
  }
  ~CanvasBinding() { canvas_.SetHandle(previous_); }
  CanvasBinding(const CanvasBinding&) = delete;
  CanvasBinding& operator=(const CanvasBinding&) = delete;

 private:
  TCanvas& canvas_;
  HDC previous_;
};

}  // namespace

TSkinControl::TSkinControl(HWND window) : handle_(window) {
  if (::GetWindowLongW(window, GWL_STYLE) & WS_DISABLED) state_ |= kSkinDisabled;
}

TSkinControl::~TSkinControl() = default;

void TSkinControl::Initialize() { Invalidate(); }

bool TSkinControl::HandleMessage(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
  switch (msg) {
    case WM_ERASEBKGND:
      result = 1;  // never erased natively: the paint covers it
      return true;
    case WM_PAINT:
      if (!PaintWindow()) return false;
      result = 0;
      return true;
    case WM_SETFOCUS:
      SetState(state_ | kSkinFocused);
      break;
    case WM_KILLFOCUS:
      SetState(state_ & ~kSkinFocused);
      break;
    case WM_ENABLE:
      SetState((wParam & 0xFF) != 0 ? state_ & ~kSkinDisabled : state_ | kSkinDisabled);
      break;
    case kSkinReinitializeMessage:
      Initialize();
      break;
    default:
      return false;
  }
  result = 0;
  return false;
}

bool TSkinControl::Paint(TCanvas&, const RECT&) { return false; }

void TSkinControl::GetText(WideString& text) {
  text.clear();
  if (handle_ == nullptr) return;
  wchar_t buffer[TextBufferSize];
  int length = ::GetWindowTextW(handle_, buffer, TextBufferSize);
  // A cut inside a surrogate pair would leave half a character to draw.
  if (length == TextBufferSize - 1 && IS_HIGH_SURROGATE(buffer[length - 1])) --length;
  if (length > 0) text.assign(buffer, static_cast<size_t>(length));
}

void TSkinControl::Invalidate() { ::InvalidateRect(handle_, nullptr, TRUE); }

bool PaintSkinControl(HWND window, HDC dc, const RECT& rect) {
  TCanvas* canvas = SharedPaintCanvas();
  TSkinControl* object = SkinControlOf(window);
  if (canvas == nullptr || object == nullptr) return false;
  CanvasBinding binding(*canvas, dc);
  return object->Paint(*canvas, rect);
}

namespace {

// The walk stops at the top of a skinned tree or at the desktop.
bool AncestorDisabled(HWND window) {
  const HWND desktop = ::GetDesktopWindow();
  for (HWND parent = ::GetParent(window); parent != nullptr && parent != desktop;
       parent = ::GetParent(parent)) {
    if (::GetPropA(parent, kPropSkinWnd) != nullptr) return false;
    if (!::IsWindowEnabled(parent)) return true;
  }
  return false;
}

}  // namespace

bool TSkinControl::PaintWindow() {
  const TSkinState remembered = state_;
  // A control inside a disabled container paints disabled without its own
  // state changing: the flag is lent for this paint only.
  struct Restore {
    TSkinControl& object;
    TSkinState state;
    ~Restore() { object.state_ = state; }
  } restore{*this, remembered};
  if (!(state_ & kSkinDisabled) && AncestorDisabled(handle_)) state_ |= kSkinDisabled;
  ScopedPaint paint(handle_);
  RECT client{};
  ::GetClientRect(handle_, &client);
  return PaintSkinControl(handle_, paint.dc(), client);
}

void TSkinControl::SetState(TSkinState state) {
  if (state == state_) return;
  state_ = state;
  Invalidate();
}

void TSkinControl::Subclass(HWND window) {
  TraceScope trace("TSkinControl.Subclass");
  UnsubclassWindow(window);
  SubclassWindow(window, ControlWndProc);
  handle_ = window;
  Invalidate();
}

void TSkinControl::Dispose() {
  TraceScope trace("TSkinControl.Dispose");
  disposed_ = true;
  // The window is going, its control is still there: the deletion may wait
  // for an outer message, and by then a host may have freed the control.
  if (hook_) hook_->Release();
  CheckDeletion();
}

void TSkinControl::Unlock() {
  --nesting_;
  CheckDeletion();
}

void TSkinControl::CheckDeletion() {
  if (!disposed_ || nesting_ > 0) return;
  TSkinCell* cell = GetSkinControl(handle_);
  // A window destroyed while one of its messages was still being handled has
  // lost its properties by the time that message returns: the object's own
  // cell stands in for the one the property named.
  if (cell == nullptr) cell = cell_;
  DeleteSkinCell(handle_, cell);  // may delete this object: nothing may follow
}

TSkinCell* GetSkinControl(HWND window) {
  return static_cast<TSkinCell*>(::GetPropA(window, kPropControl));
}

TSkinControl* SkinControlOf(HWND window) {
  TSkinCell* cell = GetSkinControl(window);
  return cell != nullptr ? cell->object.get() : nullptr;
}

bool AttachSkinControl(HWND window, std::unique_ptr<TSkinCell> cell) {
  if (cell == nullptr || cell->object == nullptr || GetSkinControl(window) != nullptr) return false;
  if (!::SetPropA(window, kPropControl, cell.get())) return false;
  TSkinCell* owned = cell.release();  // the property owns it from here
  owned->object->cell_ = owned;
  owned->object->Subclass(window);
  return true;
}

void DeleteSkinControl(HWND window) { DeleteSkinCell(window, GetSkinControl(window)); }

void DisposeSkinControl(HWND window) {
  if (TSkinControl* object = SkinControlOf(window)) object->Dispose();
}

LRESULT CALLBACK ControlWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  TSkinControl* object = SkinControlOf(window);
  const LRESULT result = object != nullptr ? DispatchToSkin(*object, window, msg, wParam, lParam)
                                           : CallOldWndProc(window, msg, wParam, lParam);
  // After the Unlock: an ordinary WM_DESTROY deletes the object right here.
  if (msg == WM_DESTROY) DisposeSkinControl(window);
  return result;
}

}  // namespace kx
