// Program start of the installer: the modules start in dependency order
// before any window exists, then the main window runs the installation on
// its first activation, and the message loop runs until it asks to end.
#include <windows.h>

#include "core/pack_format.h"
#include "framework/application.h"
#include "i18n/translation_service.h"
#include "platform/held_retry.h"
#include "skin/skin_assign.h"
#include "ui/main_window.h"

namespace {

// An installer runs from a downloads folder, beside whatever else lies there:
// DLLs are loaded from the system directory only, never from beside the exe.
void RestrictDllSearch() {
  using SetDirs = BOOL(WINAPI*)(DWORD);
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto set = reinterpret_cast<SetDirs>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (set) set(LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryW(L"");
}

DWORD windowThread = 0;

// While the file layer waits out another program's hold on a file, the
// window keeps answering: one round of messages after each short pause. Only
// the window's own thread processes its messages.
void PauseAnswering(uint32_t milliseconds) {
  Sleep(milliseconds);
  if (GetCurrentThreadId() == windowThread) kx::Application().ProcessMessages();
}

void StartModules() {
  kx::TTranslationService& service = kx::TranslationService();
  kx::RegisterFormTranslationRules(service);
  kx::StartSkinEngine();
  kx::Markers();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearch();
  StartModules();
  windowThread = GetCurrentThreadId();
  kx::SetPauseHook(&PauseAnswering);
  kx::TApplication& app = kx::Application();
  int exitCode = 0;
  try {
    kx::TFormPtr<kx::TfmMain> main = kx::MakeForm<kx::TfmMain>(nullptr);
    if (main->WorkDirectory().empty()) {
      exitCode = 1;  // reported while the window was made
    } else {
      main->Show();
      app.Run();
    }
  } catch (const std::exception& e) {
    app.HandleException(e);
    exitCode = 1;
  }
  kx::StopSkinEngine();
  return exitCode;
}
