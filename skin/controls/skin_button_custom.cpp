/*
 * Holds what the skinned buttons share: a per-control copy of the skin font, hover and press
 * state, and the click notification. Construction adds WS_TABSTOP and copies the skin font at the
 * window's dpi; AfterConstruction then runs the most derived Initialize, which applies the host's
 * font properties and sends WM_SETFONT. HandleMessage lets TSkinControl go first, then marks the
 * press on a button down and tracks hover by holding the mouse capture. On the button up it sends
 * BN_CLICKED only when the press ends over the button or came from the space bar.
 */
#include "skin/controls/skin_button_custom.h"

#include <utility>

#include "framework/messages.h"
#include "framework/screen_dpi.h"
#include "skin/controls/button_layout.h"
#include "skin/controls/button_properties.h"
#include "skin/draw/skin_font.h"
#include "skin/skin_properties.h"
#include "skin/skin_trace.h"

namespace kx {
namespace {

constexpr WPARAM kSpace = 32;

// Null when the skin has no default font or the copy fails to build; font_ may then stay null, and
// FontHandle() returns null.
std::unique_ptr<TButtonFont> CopyOfSkinFont(int dpi) {
  if (SkinFont() == nullptr) return nullptr;
  auto font = std::make_unique<TButtonFont>(SkinFont(), SkinFontHeightAt(dpi));
  if (!*font) return nullptr;
  return font;
}

}  // namespace

TSkinCustomButton::TSkinCustomButton(HWND window) : TSkinControl(window), dpi_(WindowDpi(window)) {
  TraceScope trace("TSkinCustomButton.Create");
  ::SetWindowLongW(window, GWL_STYLE, ::GetWindowLongW(window, GWL_STYLE) | WS_TABSTOP);
  font_ = CopyOfSkinFont(dpi_);
}

TSkinCustomButton::~TSkinCustomButton() {
  TraceScope trace("TSkinCustomButton.Destroy");
  // A skin that failed to build never was the window's.
  if (Handle() != nullptr && Attached()) {
    DeleteStrProperty(kPropFontName);
    ::RemovePropA(Handle(), kPropFontSize);
    ::RemovePropA(Handle(), kPropFontFlags);
  }
}

void TSkinCustomButton::AfterConstruction() { Initialize(); }

void TSkinCustomButton::Initialize() {
  TraceScope trace("TSkinCustomButton.Initialize");
  // Without a font the native control keeps its own, and the font properties are not read.
  if (font_) {
    ApplyFontProperties();
    ::SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_->Handle()), 0);
  }
  TSkinControl::Initialize();
}

void TSkinCustomButton::ApplyFontProperties() {
  TFontChange change(font_->Description());
  std::string face;
  if (GetStrProperty(kPropFontName, face) && !face.empty()) change.SetFace(face);
  const int size = static_cast<int>(IntProperty(Handle(), kPropFontSize));
  // Only a positive size changes the points, converted at dpi_.
  if (size > 0) change.SetPoints(FontPointsFromHundredths(size), dpi_);
  const auto flags = static_cast<unsigned>(IntProperty(Handle(), kPropFontFlags));
  if (flags != 0) change.SetFlags(flags);
  font_->Assign(change.Description());
}

void TSkinCustomButton::FollowDpi(int dpi) {
  // A zero or negative dpi, or the current one, changes nothing. If the new copy cannot be made,
  // the old font stays but Initialize still reapplies the properties and resends it.
  if (dpi <= 0 || dpi == dpi_) return;
  dpi_ = dpi;
  if (auto font = CopyOfSkinFont(dpi)) font_ = std::move(font);
  Initialize();
}

bool TSkinCustomButton::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Paint and erase end in the base; its focus, enable and reinitialize cases return false, so
  // WM_KILLFOCUS also reaches the repaint below.
  if (TSkinControl::HandleMessage(msg, wParam, lParam, result)) return true;
  switch (msg) {
    case WM_MOUSEMOVE:
      return MouseMove(lParam, result);
    case WM_CAPTURECHANGED:
      CaptureChanged(reinterpret_cast<HWND>(lParam));
      return false;
    case WM_GETFONT:
      result = reinterpret_cast<LRESULT>(FontHandle());
      return true;
    case WM_CHAR:
      // The space character clicks once here, and returning false still passes it to the native
      // control.
      if (wParam == kSpace) SpaceClick();
      return false;
    case WM_KEYDOWN:
    case WM_KEYUP:
      // The native button would press and click on its own: the space bar
      // clicks through WM_CHAR instead, once.
      if (wParam != kSpace) return false;
      result = 0;
      return true;
    case WM_KILLFOCUS:
    case WM_SETTEXT:
    case WM_SETFONT:
      Invalidate();
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The press is marked here; a derived class decides whether the native button also gets the
      // down, and TSkinButton withholds it.
      SetState(State() | kSkinPressed);
      result = 0;
      return false;
    case WM_LBUTTONUP:
      ButtonUp();
      return false;
    case WM_KX_DPICHANGED_AFTERPARENT:
      // From the system without a dpi: the window's own is the new one.
      FollowDpi(wParam != 0 ? static_cast<int>(wParam) : WindowDpi(Handle()));
      return false;
    default:
      return false;
  }
}

bool TSkinCustomButton::InClient(LPARAM point) const {
  RECT client{};
  ::GetClientRect(Handle(), &client);
  // Unsigned words: a point left of or above the window lands far outside.
  const POINT p{LOWORD(point), HIWORD(point)};
  return ::PtInRect(&client, p) != FALSE;
}

bool TSkinCustomButton::MouseMove(LPARAM lParam, LRESULT& result) {
  if (!InClient(lParam)) {
    // Leaving lets go of the capture, which also cancels a press.
    hot_ = false;
    ::ReleaseCapture();
    Invalidate();
    return false;
  }
  hot_ = true;
  // Already captured: no change, and the native procedure still sees the move.
  if (::GetCapture() == Handle()) return false;
  // Holding the capture is how the skin learns that the pointer has left.
  ::SetCapture(Handle());
  Invalidate();
  // Only the move that first takes the capture is consumed.
  result = 0;
  return true;
}

void TSkinCustomButton::CaptureChanged(HWND newCapture) {
  // A change that leaves this window holding the capture changes nothing; any other ends both the
  // press and the hover.
  if (newCapture == Handle()) return;
  SetState(State() & ~kSkinPressed);
  hot_ = false;
  Invalidate();
}

void TSkinCustomButton::SpaceClick() {
  // keyPress_ lets ButtonUp click with the pointer anywhere; both sent messages pass through this
  // HandleMessage, and ButtonUp clears the flag again.
  keyPress_ = true;
  ::SendMessageW(Handle(), WM_LBUTTONDOWN, 1, 0);
  ::SendMessageW(Handle(), WM_LBUTTONUP, 1, 0);
}

void TSkinCustomButton::ButtonUp() {
  const bool wasPressed = (State() & kSkinPressed) != 0;
  SetState(State() & ~kSkinPressed);
  // An up without a press on this button sends nothing, e.g. a press begun elsewhere and released
  // here.
  if (wasPressed && (hot_ || keyPress_)) Click();
  keyPress_ = false;
}

bool TSkinCustomButton::CanClick() {
  return Handle() != nullptr && (hot_ || keyPress_) && ::IsWindowEnabled(Handle()) &&
         ::IsWindowVisible(Handle());
}

bool TSkinCustomButton::CursorInClient() const {
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(Handle(), &cursor);
  RECT client{};
  ::GetClientRect(Handle(), &client);
  return ::PtInRect(&client, cursor) != FALSE;
}

void TSkinCustomButton::Click() {
  TraceScope trace("TSkinCustomButton.Click");
  const HWND parent = ::GetParent(Handle());
  // The parent gets the dialog id in the low word, BN_CLICKED in the high word, and the button's
  // handle in lParam.
  if (CanClick() && parent != nullptr) {
    const int id = ::GetDlgCtrlID(Handle());
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Handle()));
  }
  // The parent may have moved, hidden or disabled the button meanwhile.
  if (::GetCapture() != Handle()) return;
  // Hover is read again from the real cursor, and the capture goes when a click is no longer
  // possible.
  hot_ = CursorInClient();
  if (!CanClick()) ::ReleaseCapture();
}

bool TSkinCustomButton::GetStrProperty(const char* name, std::string& text) {
  TraceScope trace("TSkinCustomButton.GetStrProperty");
  return AtomProperty(Handle(), name, text);
}

void TSkinCustomButton::DeleteStrProperty(const char* name) {
  TraceScope trace("TSkinCustomButton.DeleteStrProperty");
  DeleteAtomProperty(Handle(), name);
}

OwnedBrush TSkinCustomButton::CreateBackgroundBrush(HDC dc) {
  COLORREF color = ::GetSysColor(COLOR_BTNFACE);
  const HWND parent = ::GetParent(Handle());
  // Only the colour of the parent's brush is used. The brush returned is a new one in that colour,
  // owned by the caller.
  const auto answer = parent == nullptr
                          ? nullptr
                          : reinterpret_cast<HBRUSH>(::SendMessageW(
                                parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                reinterpret_cast<LPARAM>(Handle())));
  LOGBRUSH description{};
  // No brush from the parent, or a failed GetObjectA, leaves the system button face colour.
  if (answer != nullptr && ::GetObjectA(answer, sizeof description, &description) != 0)
    color = description.lbColor;
  return OwnedBrush(::CreateSolidBrush(color));
}

}  // namespace kx
