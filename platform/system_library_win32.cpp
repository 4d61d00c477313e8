#include "platform/system_library.h"

#include <map>
#include <string>
#include <vector>

#include "platform/wide_path_win32.h"

namespace kx {

namespace {

// The system directory, which may lie in a folder of any name.
WideString SystemDirectory() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const UINT n = GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    if (n == 0) return WideString();
    if (n < buffer.size()) return WideString(buffer.data(), n);
    buffer.resize(n);
  }
}

}  // namespace

FARPROC SystemFunction(const char* dll, const char* name) {
  // Loaded once and kept for the life of the process, as a static import would be.
  static std::map<std::string, HMODULE> modules;
  auto it = modules.find(dll);
  if (it == modules.end()) {
    const WideString dir = SystemDirectory();
    HMODULE module = nullptr;
    if (!dir.empty()) {
      // DLL names are ASCII: each byte is its character.
      const std::string ascii = dll;
      module = LoadLibraryW((dir + L"\\" + WideString(ascii.begin(), ascii.end())).c_str());
    }
    it = modules.emplace(dll, module).first;
  }
  return it->second ? GetProcAddress(it->second, name) : nullptr;
}

}  // namespace kx
