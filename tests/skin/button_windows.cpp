/*
 * Creates a real top-level window whose procedure records every WM_COMMAND it receives and can
 * answer WM_CTLCOLORBTN with a chosen brush, puts native controls on it, and drives them with
 * mouse messages sent straight to their procedures. The host's pointer travels as
 * CreateWindowExA's creation parameter into GWLP_USERDATA at WM_NCCREATE, and is cleared again at
 * WM_NCDESTROY. The paint helpers draw a control's skin into a memory canvas. The pixel helpers
 * then compare that canvas with bitmap resources of the program or count colours in it.
 */
#include "tests/skin/button_windows.h"

#include <algorithm>
#include <string>

#include "framework/resource_bitmap.h"
#include "skin/draw/paint_canvas.h"
#include "tests/skin/color_text.h"

namespace kx::test {
namespace {

constexpr char kButtonHostClass[] = "KXSkinTestButtonHost";

void RegisterHostClass(WNDPROC procedure) {
  WNDCLASSA existing{};
  // The class is registered once per process; later hosts find it already there and keep the
  // procedure of the first registration.
  if (::GetClassInfoA(::GetModuleHandleA(nullptr), kButtonHostClass, &existing)) return;
  WNDCLASSA wc{};
  wc.lpfnWndProc = procedure;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  // A system colour index plus one stands for that colour's brush, so the host's background is the
  // button face.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kButtonHostClass;
  ::RegisterClassA(&wc);
}

}  // namespace

ButtonHost::ButtonHost(int width, int height) {
  RegisterHostClass(Proc);
  // Passing this as the creation parameter lets Proc find the host from WM_NCCREATE on; controls
  // added later are children, so they are destroyed together with window_.
  window_ = TestWindow(::CreateWindowExA(0, kButtonHostClass, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                         0, 0, width, height, nullptr, nullptr,
                                         ::GetModuleHandleA(nullptr), this));
  ::SetForegroundWindow(window_.get());
}

ButtonHost::~ButtonHost() {
  // The controls go first, while the recorder still exists.
  window_.reset();
}

int ButtonHost::Clicks(HWND control) const {
  return static_cast<int>(std::count_if(commands_.begin(), commands_.end(), [control](const Command& c) {
    return c.control == control && c.code == BN_CLICKED;
  }));
}

HWND ButtonHost::Add(const char* className, DWORD style, const char* text, RECT bounds, int id) {
  // bounds is in the host's client coordinates, and width and height come from its right minus
  // left and bottom minus top. A child window takes the menu parameter as its control id, which
  // comes back in LOWORD of WM_COMMAND's wParam.
  return ::CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, bounds.left, bounds.top,
                           bounds.right - bounds.left, bounds.bottom - bounds.top, window_.get(),
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           ::GetModuleHandleA(nullptr), nullptr);
}

LRESULT CALLBACK ButtonHost::Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive before WM_NCCREATE find a zero user-data value and go to the default
  // procedure.
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* host = reinterpret_cast<ButtonHost*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  if (host != nullptr) {
    if (msg == WM_COMMAND) {
      // Fields go in Command's order: the id, the notification code, then the sending control.
      host->commands_.push_back(
          {LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
      return 0;
    }
    // An optional holding a null brush still counts as an answer and returns null; only an empty
    // optional falls through to DefWindowProcA.
    if (msg == WM_CTLCOLORBTN && host->colorBrush_)
      return reinterpret_cast<LRESULT>(*host->colorBrush_);
    // Clearing the pointer at the last message means nothing after it reaches a host that is going
    // away; the message itself still gets default handling.
    if (msg == WM_NCDESTROY) ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  }
  return ::DefWindowProcA(window, msg, wParam, lParam);
}

void DrainMessages() {
  MSG msg;
  // PM_REMOVE without waiting: the loop ends as soon as the queue is empty, so anything posted
  // afterwards stays queued.
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

void MoveCursorAway() {
  ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
}

void MoveCursorOver(HWND control) {
  RECT screen{};
  ::GetWindowRect(control, &screen);
  ::SetCursorPos((screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2);
}

LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

// SendMessageA calls the control's procedure directly, bypassing the queue and the real pointer
// position.
void MoveTo(HWND control, int x, int y) { ::SendMessageA(control, WM_MOUSEMOVE, 0, Point(x, y)); }

void PressAt(HWND control, int x, int y) {
  ::SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
}

void ReleaseAt(HWND control, int x, int y) { ::SendMessageA(control, WM_LBUTTONUP, 0, Point(x, y)); }

void ClickMiddle(HWND control) {
  // Client coordinates: a 120 x 20 client is hovered, pressed and released at (60, 10), in that
  // order.
  const SIZE size = ClientSize(control);
  MoveTo(control, size.cx / 2, size.cy / 2);
  PressAt(control, size.cx / 2, size.cy / 2);
  ReleaseAt(control, size.cx / 2, size.cy / 2);
}

void SetAtomProperty(HWND window, const char* name, const std::string& text) {
  const ATOM atom = ::AddAtomA(text.c_str());
  ::SetPropA(window, name, reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(atom)));
}

void SetIntProperty(HWND window, const char* name, std::uintptr_t value) {
  ::SetPropA(window, name, reinterpret_cast<HANDLE>(value));
}

SIZE ClientSize(HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  // A client rectangle always starts at (0, 0), so right and bottom are the width and height.
  return {client.right, client.bottom};
}

void PaintSkin(HWND window, MemoryCanvas& canvas) {
  const SIZE size = ClientSize(window);
  // Paints into the canvas's DC rather than the window, over the whole client from the origin.
  PaintSkinControl(window, canvas.dc(), RECT{0, 0, size.cx, size.cy});
}

Color ScreenPixel(HWND window, int x, int y) {
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const WindowDC dc = WindowDC::Client(window);
  return ::GetPixel(dc.get(), x, y);
}

LOGFONTA FontOf(HWND window) {
  LOGFONTA description{};
  const auto font = reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0));
  // With no font set, WM_GETFONT answers null and the description stays all zero.
  if (font != nullptr) ::GetObjectA(font, sizeof description, &description);
  return description;
}

// selected_ needs both bitmap_ and dc_ built first, which the members' declaration order
// guarantees.
ResourcePicture::ResourcePicture(const char* name)
    : bitmap_(LoadResourceBitmap(::GetModuleHandleA(nullptr), name)),
      dc_(::CreateCompatibleDC(nullptr)),
      selected_(dc_.get(), bitmap_.get()) {
  BITMAP info{};
  // A missing resource leaves width and height at 0, which PictureDifferences reports as "no
  // picture".
  if (bitmap_ && ::GetObjectA(bitmap_.get(), sizeof info, &info) != 0) {
    width_ = info.bmWidth;
    height_ = info.bmHeight;
  }
}

std::string PictureDifferences(const MemoryCanvas& canvas, const ResourcePicture& picture,
                               int left, int top, bool transparent, Color background) {
  if (picture.width() == 0) return "no picture";
  std::string out;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const Color p = picture.Pixel(x, y);
      // When transparent, pixels in the key colour, which is the bottom-left corner's, must show
      // background instead of themselves.
      const Color want = transparent && p == picture.Key() ? background : p;
      const Color got = canvas.Pixel(left + x, top + y);
      if (got != want) {
        // One line per mismatch, with picture-relative coordinates, e.g. "(3,4) #000000 not
        // #FFFFFF".
        out += "(" + std::to_string(x) + "," + std::to_string(y) + ") " + ColorText(got) +
               " not " + ColorText(want) + "\n";
      }
    }
  }
  return out;
}

int PixelsOtherThan(const MemoryCanvas& canvas, int y, int x0, int x1, Color c) {
  int n = 0;
  // Each differing pixel adds 1; x1 itself is excluded.
  for (int x = x0; x < x1; ++x) n += canvas.Pixel(x, y) != c;
  return n;
}

int PixelsIn(const MemoryCanvas& canvas, Color c) {
  int n = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) n += canvas.Pixel(x, y) == c;
  return n;
}

}  // namespace kx::test
