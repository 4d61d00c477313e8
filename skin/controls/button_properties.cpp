/*
 * Reads host-set window properties as integers or atom-named texts, and removes an atom property
 * together with its atom.
 */
#include "skin/controls/button_properties.h"

namespace kx {
namespace {

constexpr int kAtomNameBuffer = 256;

ATOM AtomOf(HANDLE value) {
  // Only the low word of the property's handle value is taken as the atom.
  return static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(value) & 0xFFFF);
}

}  // namespace

std::uintptr_t IntProperty(HWND window, const char* name) {
  return reinterpret_cast<std::uintptr_t>(::GetPropA(window, name));
}

std::int16_t ShortProperty(HWND window, const char* name) {
  return static_cast<std::int16_t>(IntProperty(window, name) & 0xFFFF);
}

bool AtomProperty(HWND window, const char* name, std::string& text) {
  text.clear();
  const HANDLE value = ::GetPropA(window, name);
  if (value == nullptr) return false;
  char buffer[kAtomNameBuffer];
  const UINT length = ::GetAtomNameA(AtomOf(value), buffer, kAtomNameBuffer);
  // GetAtomNameA returns 0 for an atom that no longer exists, which leaves the text empty while
  // the function still returns true.
  text.assign(buffer, length);
  return true;
}

void DeleteAtomProperty(HWND window, const char* name) {
  const HANDLE value = ::GetPropA(window, name);
  if (value == nullptr) return;
  ::DeleteAtom(AtomOf(value));
  ::RemovePropA(window, name);
}

}  // namespace kx
