#include "skin/controls/skin_edit_box.h"

#include <algorithm>

#include "framework/gdi_handles.h"
#include "skin/draw/skin_palette.h"
#include "skin/draw/system_color.h"

namespace kx {
namespace {

// Runs before the base constructor: the base reads the style too.
bool StripNativeFrame(HWND window) {
  bool hadFrame = false;
  const LONG style = ::GetWindowLongW(window, GWL_STYLE);
  if (style & WS_BORDER) {
    hadFrame = true;
    ::SetWindowLongW(window, GWL_STYLE, style & ~WS_BORDER);
  }
  const LONG exStyle = ::GetWindowLongW(window, GWL_EXSTYLE);
  if (exStyle & WS_EX_CLIENTEDGE) {
    hadFrame = true;
    ::SetWindowLongW(window, GWL_EXSTYLE, exStyle & ~WS_EX_CLIENTEDGE);
  }
  return hadFrame;
}

}  // namespace

TSkinEditBox::TSkinEditBox(HWND window) : TSkinEditBox(window, StripNativeFrame(window)) {}

TSkinEditBox::TSkinEditBox(HWND window, bool hadFrame) : TSkinControl(window), hadFrame_(hadFrame) {}

bool TSkinEditBox::HandleMessage(UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_NCCALCSIZE:
      // The first rectangle of either form of lParam is the proposed client
      // area. The native computation never runs.
      FitClientArea(*reinterpret_cast<RECT*>(lParam));
      result = 0;
      return true;
    case WM_NCPAINT:
      return PaintFrame();
    case WM_SETFOCUS:
      if (::GetWindowLongPtrW(Handle(), GWLP_USERDATA) == 0) ::SendMessageW(Handle(), EM_SETSEL, 0, -1);
      return false;
    default:
      return false;
  }
}

void TSkinEditBox::FitClientArea(RECT& client) const {
  if (hadFrame_) ::InflateRect(&client, -kEditFrameWidth, -kEditFrameWidth);
  // The scroll bars go between the client area and the frame, inside the
  // window: the native control draws them there.
  const LONG style = ::GetWindowLongW(Handle(), GWL_STYLE);
  if (style & WS_VSCROLL) client.right -= ::GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) client.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
}

bool TSkinEditBox::Paint(TCanvas&, const RECT&) { return false; }

bool TSkinEditBox::PaintFrame() {
  if (!hadFrame_) return false;
  const WindowDC dc = WindowDC::Whole(Handle());
  if (!dc) return false;
  return DrawFrame(dc.get());
}

bool TSkinEditBox::DrawFrame(HDC dc) {
  if (!hadFrame_) return false;
  RECT window{};
  ::GetWindowRect(Handle(), &window);
  ::OffsetRect(&window, -window.left, -window.top);
  RECT client{};
  ::GetClientRect(Handle(), &client);

  bool wholeFrame = true;
  const LONG style = ::GetWindowLongW(Handle(), GWL_STYLE);
  // The scroll bars lie in the non-client area: left out of the frame paint,
  // they are the native control's to draw.
  if (style & WS_HSCROLL) {
    client.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
    wholeFrame = false;
  }
  if (style & WS_VSCROLL) {
    client.right += ::GetSystemMetrics(SM_CXVSCROLL);
    wholeFrame = false;
  }

  const SavedDC saved(dc);
  ::ExcludeClipRect(dc, client.left + kEditFrameWidth, client.top + kEditFrameWidth,
                    client.right + kEditFrameWidth, client.bottom + kEditFrameWidth);
  const Color face = (State() & kSkinDisabled) ? clSkinFaceDisabled : clSkinWindow;
  DrawFramedRect(dc, window, clSkinBorder, face);
  return wholeFrame;
}

void SkinEditWindow(HWND window) {
  if (GetSkinControl(window) != nullptr) return;
  AttachSkinControl(window, NewSkinCell<TSkinEditBox>(window));
}

}  // namespace kx
