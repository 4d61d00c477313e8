// A window's whole text, however long: the wide calls, so that nothing the
// ANSI code page lacks is lost on the way.
#pragma once

#include <windows.h>

#include <string>

#include "platform/wide_path_win32.h"

namespace kx {

// The text as the window holds it (UTF-16).
WideString WideWindowTextOf(HWND window);

// The text as the framework keeps texts (NarrowWindowText).
std::string WindowTextOf(HWND window);

}  // namespace kx
