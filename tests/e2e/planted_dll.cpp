// Built twice: as a DLL to plant beside the installer, whose loading leaves
// its own path in the file named by KX_PLANTED_MARKER; and, with
// KX_PLANTED_CONTROL, as a program that loads the named DLLs with the
// ordinary search, to show a planted DLL is seen when it is loaded.
#include <windows.h>
#ifndef KX_PLANTED_CONTROL
extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  char marker[MAX_PATH], name[MAX_PATH];
  const DWORD n = GetEnvironmentVariableA("KX_PLANTED_MARKER", marker, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return TRUE;
  const DWORD len = GetModuleFileNameA(self, name, MAX_PATH);
  HANDLE f = CreateFileA(marker, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return TRUE;
  DWORD written = 0;
  WriteFile(f, name, len, &written, nullptr);
  WriteFile(f, "\r\n", 2, &written, nullptr);
  CloseHandle(f);
  return TRUE;
}
#else
#include <cstdio>
int main(int argc, char** argv) {
  int loaded = 0;
  for (int i = 1; i < argc; ++i) {
    HMODULE m = LoadLibraryA(argv[i]);
    char path[MAX_PATH] = "";
    if (m) GetModuleFileNameA(m, path, MAX_PATH);
    std::printf("%s -> %s\n", argv[i], m ? path : "(not loaded)");
    loaded += m != nullptr;
  }
  return loaded == argc - 1 ? 0 : 1;
}
#endif
