/*
 * Answers dpi questions through the per-dpi user32 functions where the system has them, each
 * looked up once and kept in a static. Where it does not have them, it falls back to the screen DC
 * and to scaling the system's metrics.
 */
#include "framework/screen_dpi.h"

#include "framework/dpi_scale.h"
#include "framework/gdi_handles.h"

namespace kx {
namespace {

// These arrived with Windows 10 (1607); older systems and some Wine builds
// lack them, so they are looked up rather than imported.
template <class F>
F User32Function(const char* name) {
  // Only looks for a loaded user32 and never loads it; without it, every function counts as
  // missing.
  HMODULE user32 = ::GetModuleHandleA("user32.dll");
  return user32 ? reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(user32, name))) : nullptr;
}

int ScreenDcDpi() {
  const WindowDC screen = WindowDC::Client(nullptr);
  return screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : kDesignDpi;
}

}  // namespace

int SystemDpi() {
  using GetDpiForSystemFn = UINT(WINAPI*)();
  static const auto forSystem = User32Function<GetDpiForSystemFn>("GetDpiForSystem");
  return UsableDpi(forSystem ? static_cast<int>(forSystem()) : ScreenDcDpi());
}

int WindowDpi(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto forWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (window && forWindow) {
    const int dpi = static_cast<int>(forWindow(window));
    // A dpi of 0, which GetDpiForWindow gives for an invalid window, falls back to the system dpi.
    if (dpi > 0) return dpi;
  }
  return SystemDpi();
}

int SystemMetricAt(int index, int dpi) {
  using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
  static const auto forDpi = User32Function<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
  if (forDpi) return forDpi(index, static_cast<UINT>(UsableDpi(dpi)));
  // Scales the system's own answer: a metric of 32 at a system dpi of 96, asked for at 144, gives
  // MulDiv(32, 144, 96) = 48.
  return ::MulDiv(::GetSystemMetrics(index), UsableDpi(dpi), SystemDpi());
}

}  // namespace kx
