#include <windows.h>

#include "platform/program.h"
#include "platform/wide_path_win32.h"

// The C runtime's wide twin of the call that fills __argv: one parser for
// both, so every argument splits as it always did. Its last parameter's type
// holds the new-handler mode only.
extern "C" {
struct KxStartupInfo {
  int newMode;
};
__declspec(dllimport) int __cdecl __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env,
                                                 int expandWildcards, KxStartupInfo* info);
extern int _dowildcard;  // the program's choice, as the runtime's start-up read it
}

namespace kx {

std::string ProgramPath() {
  WideString path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return std::string();
    if (n < path.size()) return Utf8Text(WideView(path.data(), n));
    path.resize(path.size() * 2);  // cut short: a long path
  }
}

std::vector<std::string> ProgramArguments() {
  int argc = 0;
  wchar_t** argv = nullptr;
  wchar_t** env = nullptr;
  KxStartupInfo info = {0};
  std::vector<std::string> args;
  if (__wgetmainargs(&argc, &argv, &env, _dowildcard, &info) < 0 || !argv) return args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8Text(argv[i]));
  return args;
}

}  // namespace kx
