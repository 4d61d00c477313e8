// Reading the "KXSKIN_" window properties a host application sets on a
// button-family control. Integers are the property's handle value taken as a
// number; texts are local atoms whose names are the text.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace kx {

// The value as a number; an absent property reads as 0.
std::uintptr_t IntProperty(HWND window, const char* name);

// The low 16 bits, signed.
std::int16_t ShortProperty(HWND window, const char* name);

// True when the window has the property: `text` is then the name of the
// atom it holds, cut to 255 characters, and empty when that atom no longer
// exists. Without the property: false and an empty text.
bool AtomProperty(HWND window, const char* name, std::string& text);

// Deletes the property's atom from the local atom table and removes the
// property, when it is there.
void DeleteAtomProperty(HWND window, const char* name);

}  // namespace kx
