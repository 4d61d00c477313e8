// The resolution windows are laid out for. Per-monitor aware on systems
// that know it (the manifest asks for it), system-aware before them.
#pragma once

#include <windows.h>

namespace kx {

// The dpi of the primary monitor when the program started: the one a new
// window opens with before it knows its monitor.
int SystemDpi();

// The dpi of the monitor `window` is on, as the system tells the window;
// the system dpi where the system has no per-window dpi.
int WindowDpi(HWND window);

// A system metric (GetSystemMetrics' SM_ index) as the system gives it at
// `dpi`; where the system knows only its own dpi, that answer scaled.
int SystemMetricAt(int index, int dpi);

}  // namespace kx
