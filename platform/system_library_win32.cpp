#include "platform/system_library.h"

#include <map>
#include <string>

namespace kx {

FARPROC SystemFunction(const char* dll, const char* name) {
  // Loaded once and kept for the life of the process, as a static import would be.
  static std::map<std::string, HMODULE> modules;
  auto it = modules.find(dll);
  if (it == modules.end()) {
    char dir[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryA(dir, MAX_PATH);
    HMODULE module = nullptr;
    if (n > 0 && n < MAX_PATH) module = LoadLibraryA((std::string(dir, n) + "\\" + dll).c_str());
    it = modules.emplace(dll, module).first;
  }
  return it->second ? GetProcAddress(it->second, name) : nullptr;
}

}  // namespace kx
