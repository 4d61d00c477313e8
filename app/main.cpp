// Program start of the installer: the modules start in dependency order
// before any window exists, then the main window runs the installation on
// its first activation, and the message loop runs until it asks to end.
#include <windows.h>

#include <string>
#include <vector>

#include "core/pack_format.h"
#include "core/run_log.h"
#include "core/run_outcome.h"
#include "core/switches.h"
#include "framework/application.h"
#include "i18n/translation_service.h"
#include "platform/held_retry.h"
#include "platform/program.h"
#include "platform/wide_path_win32.h"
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

// The log's first line: the program and its arguments as it was given them.
void NoteTheStart(const std::vector<std::string>& arguments) {
  std::string line = "started: " + kx::ProgramPath();
  for (const std::string& a : arguments) line += " \"" + a + "\"";
  kx::RunLog().Write(line);
}

// The general error report goes to the log too, and with "--quiet" only there.
void ReportErrorsTo(bool quiet) {
  kx::TApplication& app = kx::Application();
  app.OnException = [quiet, &app](const std::string& text) {
    kx::RunLog().Write(std::string(quiet ? "error report (not shown, --quiet): " : "error report: ") + text);
    if (!quiet)
      MessageBoxW(nullptr, kx::WideWindowText(text).c_str(), kx::WideWindowText(app.Title()).c_str(),
                  MB_OK | MB_ICONSTOP);
  };
}

void StartModules() {
  kx::TTranslationService& service = kx::TranslationService();
  kx::RegisterFormTranslationRules(service);
  kx::StartSkinEngine();
  kx::Markers();
}

}  // namespace

// The exit code tells every outcome (core/run_outcome.h): 0 once setup.exe
// has started, setup.exe's own after "--wait", and each failure its own.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearch();
  const std::vector<std::string> arguments = kx::ProgramArguments();
  const kx::TSwitches switches = kx::ParseSwitches(arguments);
  kx::RunLog().Open(switches.logFile);
  NoteTheStart(arguments);
  if (switches.quiet || kx::RunLog().IsOpen()) ReportErrorsTo(switches.quiet);
  StartModules();
  windowThread = GetCurrentThreadId();
  kx::SetPauseHook(&PauseAnswering);
  kx::TApplication& app = kx::Application();
  kx::TOutcome outcome = kx::TOutcome::UnexpectedError;
  uint32_t exitCode = kx::ExitCodeOf(outcome);
  try {
    kx::TFormPtr<kx::TfmMain> main = kx::MakeForm<kx::TfmMain>(nullptr);
    // Without a work directory the start-up reported why, and there is no run.
    if (!main->WorkDirectory().empty()) {
      if (main->Quiet()) {
        main->RunUnseen();
      } else {
        main->Show();
      }
      app.Run();
    }
    outcome = main->Outcome();
    exitCode = main->ExitCode();
  } catch (const std::exception& e) {
    app.HandleException(e);
    outcome = kx::TOutcome::UnexpectedError;
    exitCode = kx::ExitCodeOf(outcome);
  }
  kx::RunLog().Write("exit code " + std::to_string(exitCode) + " (" + std::string(kx::OutcomeWords(outcome)) + ")");
  kx::StopSkinEngine();
  return static_cast<int>(exitCode);
}
