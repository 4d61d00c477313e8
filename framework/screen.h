// The screen cursor the application shows over all of its windows.
#pragma once

#include <windows.h>

#include "framework/control.h"

namespace kx {

TCursor ScreenCursor();
void SetScreenCursor(TCursor cursor);
HCURSOR CursorHandle(TCursor cursor);

}  // namespace kx
