/*
 * Stores the frame's state as integer window properties and asks the system to rebuild the
 * non-client area after a change. The Set functions write the value, then refresh the window if it
 * is visible. StoreFrameHover only writes, for callers that repaint on their own.
 */
#include "skin/frame/frame_properties.h"

#include "skin/frame/frame_layout.h"
#include "skin/skin_properties.h"

namespace kx {
namespace {

// FrameSizable | FrameClose | FrameMinimize | FrameMaximize, that is 0x1 + 0x2 + 0x4 + 0x8.
constexpr int kInitialFrameFlags = 15;  // sizable, close, minimize, maximize
constexpr UINT kRecomputeFlags =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;  // 0x37

void StoreAndRefresh(HWND window, const char* name, int value) {
  WriteIntProperty(window, name, value);
  RefreshFrame(window);
}

}  // namespace

int ReadIntProperty(HWND window, const char* name) {
  // The value travels in the handle itself. An absent property gives a null handle and so 0. A
  // negative value such as kNoFrameColor comes back intact through the sign-extended INT_PTR.
  return static_cast<int>(reinterpret_cast<INT_PTR>(::GetPropA(window, name)));
}

void WriteIntProperty(HWND window, const char* name, int value) {
  ::SetPropA(window, name, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(value)));
}

void SetFrameFlags(HWND window, int flags) { StoreAndRefresh(window, kPropFrameFlags, flags); }
void SetFrameHover(HWND window, int button) { StoreAndRefresh(window, kPropFrameDraw, button); }
void StoreFrameHover(HWND window, int button) { WriteIntProperty(window, kPropFrameDraw, button); }
void SetFrameColor(HWND window, int color) { StoreAndRefresh(window, kPropFrameColor, color); }
void SetFrameId(HWND window, int id) { StoreAndRefresh(window, kPropFrameId, id); }

int GetFrameFlags(HWND window) { return ReadIntProperty(window, kPropFrameFlags); }
int GetFrameHover(HWND window) { return ReadIntProperty(window, kPropFrameDraw); }
int GetFrameColor(HWND window) { return ReadIntProperty(window, kPropFrameColor); }
int GetFrameId(HWND window) { return ReadIntProperty(window, kPropFrameId); }
int GetFrameIcon(HWND window) { return ReadIntProperty(window, kPropIcon); }

int InitFrameFlags(HWND window) {
  // The hover is written first, so the refresh inside SetFrameFlags paints with no button lit.
  WriteIntProperty(window, kPropFrameDraw, kCaptionNone);
  SetFrameFlags(window, kInitialFrameFlags);
  return kInitialFrameFlags;
}

void RefreshFrame(HWND window) {
  if (::IsWindowVisible(window)) RecomputeFrame(window);
}

void RecomputeFrame(HWND window) {
  ::SetWindowPos(window, nullptr, 0, 0, 0, 0, kRecomputeFlags);
}

bool HasActiveLook(HWND window) {
  return (GetFrameFlags(window) & FrameAlwaysActive) != 0 || ::GetActiveWindow() == window;
}

bool HasHammerButton(HWND window) { return HasHammer(GetFrameFlags(window)); }

}  // namespace kx
