// Functions of system DLLs that are not on Windows' list of known DLLs.
//
// The installer runs from a downloads folder, where anything may lie beside
// it. A static import of such a DLL would be resolved from that folder before
// the program's first line runs; so these are loaded by their full path in
// the system directory, on first use, instead.
#pragma once

#include <windows.h>

namespace kx {

// The function, or nullptr when the DLL or the function is missing.
FARPROC SystemFunction(const char* dll, const char* name);

template <class F>
F SystemFunctionAs(const char* dll, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(SystemFunction(dll, name)));
}

}  // namespace kx
