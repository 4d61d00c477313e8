// Looking at another process's windows from outside: which top-level windows
// it has, what they say, and which buttons they offer.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// Texts are UTF-8.
struct ChildWindow {
  HWND handle = nullptr;
  std::string className;
  std::string text;
  bool visible = false;
};

std::string ClassOf(HWND window);
std::string TextOf(HWND window);
// Every top-level window of the process, hidden ones included.
std::vector<HWND> TopLevelWindowsOf(DWORD processId);
// Every descendant window, depth first.
std::vector<ChildWindow> ChildrenOf(HWND window);

// Our own box and the system's.
bool IsMessageBoxClass(const std::string& className);
bool IsButtonClass(const std::string& className);

// The visible buttons' captions, in window order.
std::vector<std::string> ButtonCaptions(const std::vector<ChildWindow>& children);
// The visible static texts of a system box, joined by LF.
std::string StaticText(const std::vector<ChildWindow>& children);

}  // namespace e2e
