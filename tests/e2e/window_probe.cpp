#include "tests/e2e/window_probe.h"

#include "tests/e2e/wide_text.h"

namespace e2e {

namespace {

struct ProcessWindows {
  DWORD processId;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM data) {
  auto* p = reinterpret_cast<ProcessWindows*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == p->processId) p->found.push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM data) {
  auto* children = reinterpret_cast<std::vector<ChildWindow>*>(data);
  children->push_back({window, ClassOf(window), TextOf(window), IsWindowVisible(window) != FALSE});
  return TRUE;
}

}  // namespace

std::string ClassOf(HWND window) {
  char name[256] = {};
  const int n = GetClassNameA(window, name, sizeof name);
  return std::string(name, n > 0 ? n : 0);
}

std::string TextOf(HWND window) {
  // The text the window holds, as a screen reader or a test tool reads it:
  // wide, with the characters the window shows whatever the ANSI code page.
  // Another process's window is not sent WM_GETTEXT, so a busy target
  // cannot stall the driver.
  wchar_t text[4096] = {};
  const int length = GetWindowTextW(window, text, 4096);
  return Utf8(text, length > 0 ? static_cast<size_t>(length) : 0);
}

std::vector<HWND> TopLevelWindowsOf(DWORD processId) {
  ProcessWindows p{processId, {}};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&p));
  return p.found;
}

std::vector<ChildWindow> ChildrenOf(HWND window) {
  std::vector<ChildWindow> children;
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

bool IsMessageBoxClass(const std::string& className) {
  return className == "TfrmMsgBox" || className == "#32770";
}

bool IsButtonClass(const std::string& className) {
  return className == "TButton" || className == "Button";
}

std::vector<std::string> ButtonCaptions(const std::vector<ChildWindow>& children) {
  std::vector<std::string> captions;
  for (const ChildWindow& c : children)
    if (c.visible && IsButtonClass(c.className)) captions.push_back(c.text);
  return captions;
}

std::string StaticText(const std::vector<ChildWindow>& children) {
  std::string text;
  for (const ChildWindow& c : children) {
    // The system box shows its text in Static windows; ours, in its message panel.
    if (!c.visible || (c.className != "Static" && c.className != "TPanel") || c.text.empty()) continue;
    if (!text.empty()) text += '\n';
    text += c.text;
  }
  return text;
}

}  // namespace e2e
