// Making and attaching a button-family skin object for a window.
#pragma once

#include <windows.h>

#include <exception>

#include "framework/application.h"
#include "skin/controls/skin_control.h"

namespace kx {

// Attaches a new T unless the window has a skin object already. A T that
// cannot be made (a bitmap resource is missing) leaves the window plain: the
// error goes to the application's general error report here, because the
// callers are window-system callbacks (the creation hook, child
// enumeration) that no exception may cross.
template <class T>
void AttachButtonSkin(HWND window) {
  if (GetSkinControl(window) != nullptr) return;
  try {
    AttachSkinControl(window, NewSkinCell<T>(window));
  } catch (const std::exception& e) {
    Application().HandleException(e);
  }
}

}  // namespace kx
