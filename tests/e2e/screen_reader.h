// Another process's windows as a screen reader reads them: through the
// system's accessibility (oleacc), each window's client object and the
// simple elements inside it, with their names, roles and values. The
// calling thread must have COM started.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <memory>
#include <string>
#include <vector>

namespace e2e {

// One thing a screen reader would say: its role (Active Accessibility's
// number), name and value (UTF-8; empty when it has none).
struct Spoken {
  long role = 0;
  std::string name;
  std::string value;
  bool operator==(const Spoken& o) const { return role == o.role && name == o.name && value == o.value; }
};

struct ComReleaser {
  void operator()(IUnknown* object) const { object->Release(); }
};
using AccessiblePtr = std::unique_ptr<IAccessible, ComReleaser>;

// The client object of a window, or none.
AccessiblePtr ClientObjectOf(HWND window);
// The object's own role, name and value; its value alone.
Spoken Speak(IAccessible& object);
std::string ValueOf(IAccessible& object);

// `top` and every visible window inside it, each followed by its simple
// elements (the controls without a window of their own), depth first.
std::vector<Spoken> ReadAloud(HWND top);

// The client object of the first window inside `top` whose role is
// `role`, or none.
AccessiblePtr FindByRole(HWND top, long role);

}  // namespace e2e
