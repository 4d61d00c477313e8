#include <windows.h>

#include <vector>

#include "platform/environment.h"
#include "platform/wide_path_win32.h"

namespace kx {

// From the wide block, so a value outside the ANSI code page (a user's
// folder, say) survives.
std::string EnvironmentValue(const char* name) {
  const WideString wide = WideText(name);
  std::vector<wchar_t> value(MAX_PATH);
  for (;;) {
    const DWORD n = GetEnvironmentVariableW(wide.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) return std::string();
    if (n < value.size()) return Utf8Text(WideView(value.data(), n));
    value.resize(n);  // n counts the terminator when the value did not fit
  }
}

}  // namespace kx
