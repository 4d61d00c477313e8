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

}  // namespace kx
