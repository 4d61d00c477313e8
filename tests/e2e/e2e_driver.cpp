// Runs one installer command line, answers its message boxes as the case
// planned, and prints what happened as JSON. Every wait is bounded: a run
// that outlives the timeout is killed and reported as a hang.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/e2e/box_watcher.h"
#include "tests/e2e/driver_options.h"
#include "tests/e2e/run_report.h"
#include "tests/e2e/wide_text.h"

namespace e2e {

namespace {

constexpr DWORD kPollMs = 5;  // the main window may live only a few frames

class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE h = nullptr) : h_(h) {}
  ~OwnedHandle() {
    if (h_) CloseHandle(h_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

void SetEnvironment(const DriverOptions& o) {
  for (const std::string& pair : o.environment) {
    const size_t eq = pair.find('=');
    SetEnvironmentVariableW(Wide(pair.substr(0, eq)).c_str(), Wide(pair.substr(eq + 1)).c_str());
  }
}

std::string LastErrorText() {
  return "CreateProcessW failed with error " + std::to_string(GetLastError());
}

// The job holds the installer and everything it starts (setup.exe, a caller
// such as cmd's start and what that starts): a run that hangs is ended
// whole. Nothing is ended when the run ends by itself.
void Watch(const DriverOptions& o, const PROCESS_INFORMATION& pi, HANDLE job, RunReport& report) {
  BoxWatcher watcher(o, pi.hProcess, pi.dwProcessId, report);
  const DWORD start = GetTickCount();
  for (;;) {
    watcher.Look();
    if (WaitForSingleObject(pi.hProcess, kPollMs) == WAIT_OBJECT_0) break;
    if (GetTickCount() - start >= o.timeoutMs) {
      report.hang = true;
      if (!job || !TerminateJobObject(job, 99)) TerminateProcess(pi.hProcess, 99);
      WaitForSingleObject(pi.hProcess, 5000);
      break;
    }
  }
  report.elapsedMs = GetTickCount() - start;
  GetExitCodeProcess(pi.hProcess, &report.exitCode);
}

RunReport Run(const DriverOptions& o) {
  RunReport report;
  report.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  report.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  SetEnvironment(o);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // Wide, so arguments outside the ANSI code page reach the installer.
  std::wstring commandLine = Wide(o.commandLine);  // CreateProcessW may write into it
  const std::wstring directory = Wide(o.currentDirectory);
  // Suspended until it is in the job, so nothing it starts escapes it.
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                      directory.empty() ? nullptr : directory.c_str(), &si, &pi)) {
    report.startError = LastErrorText();
    return report;
  }
  OwnedHandle process(pi.hProcess), thread(pi.hThread);
  OwnedHandle job(CreateJobObjectW(nullptr, nullptr));
  if (job.get() && !AssignProcessToJobObject(job.get(), pi.hProcess)) {
    report.startError = "AssignProcessToJobObject failed with error " + std::to_string(GetLastError());
    TerminateProcess(pi.hProcess, 99);
    return report;
  }
  ResumeThread(pi.hThread);
  report.started = true;
  // The screen reader's calls into the installer go through COM.
  const bool com = o.readAccessible && SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  Watch(o, pi, job.get(), report);
  if (com) CoUninitialize();
  return report;
}

bool WriteReport(const std::string& path, const std::string& json) {
  FILE* f = _wfopen(Wide(path).c_str(), L"wb");
  if (!f) return false;
  const bool ok = std::fwrite(json.data(), 1, json.size(), f) == json.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

}  // namespace e2e

// The driver's own command line is taken wide and kept as UTF-8, so names
// and arguments outside the ANSI code page survive.
int main() {
  int argc = 0;
  wchar_t** wideArgv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(e2e::Utf8(wideArgv[i], wcslen(wideArgv[i])));
  LocalFree(wideArgv);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  const std::wstring raw = GetCommandLineW();
  const std::string rawCommandLine = e2e::Utf8(raw);
  e2e::DriverOptions options;
  std::string error;
  if (!e2e::ParseDriverOptions(argc, argv.data(), rawCommandLine.c_str(), options, error)) {
    std::fprintf(stderr, "kx_e2e_driver: %s\n", error.c_str());
    return 2;
  }
  const std::string json = e2e::ToJson(e2e::Run(options));
  std::fputs(json.c_str(), stdout);
  if (!options.reportPath.empty() && !e2e::WriteReport(options.reportPath, json)) {
    std::fprintf(stderr, "kx_e2e_driver: cannot write %s\n", options.reportPath.c_str());
    return 2;
  }
  return 0;
}
