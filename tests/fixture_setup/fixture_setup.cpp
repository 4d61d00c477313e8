// A stand-in for the delivered setup program: it records what it was given
// (command line, working directory, the files beside it) and exits.
// The record is appended to %KX_SETUP_RECORD% when set, else to
// setup-record.txt beside the program, and ends with the line
// "end of record": a second start shows as a second record.
// Everything is read wide and written as UTF-8, so arguments and names
// outside the ANSI code page are recorded as the system delivered them.
//
// A test chooses how it ends, through the environment it inherits:
//   KX_SETUP_EXIT=N      exits with N (decimal, or 0x hex) instead of 0
//   KX_SETUP_SLEEP_MS=N  runs N ms before it exits
//   KX_SETUP_HOLD_MS=N   leaves a process of its own running for N ms that
//                        holds "held.dat" beside it open, unshared, as an
//                        installer's helper left running would; the record
//                        is written once the file is held
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text, size_t length) {
  const int size = static_cast<int>(length);
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, size, &out[0], n, nullptr, nullptr);
  return out;
}

std::string Utf8(const std::wstring& text) { return Utf8(text.data(), text.size()); }

// A buffer the system fills, grown until the answer fits.
template <class Fill>
std::wstring Grown(Fill fill) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n < buffer.size()) return std::wstring(buffer.data(), n);
    buffer.resize(n + buffer.size());
  }
}

std::wstring ProgramDir() {
  const std::wstring path =
      Grown([](wchar_t* b, DWORD size) { return GetModuleFileNameW(nullptr, b, size); });
  return path.substr(0, path.rfind(L'\\'));
}

std::string FilesIn(const std::wstring& dir) {
  std::string out;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    const std::wstring name = fd.cFileName;
    if (name == L"." || name == L"..") continue;
    out += "file: " + Utf8(name) + ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "\\" : "") +
           "\r\n";
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return out;
}

std::wstring Environment(const wchar_t* name) {
  return Grown([name](wchar_t* b, DWORD size) { return GetEnvironmentVariableW(name, b, size); });
}

DWORD EnvironmentNumber(const wchar_t* name, DWORD otherwise) {
  const std::wstring text = Environment(name);
  return text.empty() ? otherwise : static_cast<DWORD>(std::wcstoul(text.c_str(), nullptr, 0));
}

std::wstring RecordPath(const std::wstring& dir) {
  const std::wstring set = Environment(L"KX_SETUP_RECORD");
  return set.empty() ? dir + L"\\setup-record.txt" : set;
}

std::wstring ReadyEventName(DWORD parent) { return L"kx-fixture-setup-held-" + std::to_wstring(parent); }

// The process left running: holds held.dat, says so, and ends after a while.
int Hold(const std::wstring& dir, DWORD parent) {
  const HANDLE held = CreateFileW((dir + L"\\held.dat").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, ReadyEventName(parent).c_str())) {
    SetEvent(ready);
    CloseHandle(ready);
  }
  Sleep(EnvironmentNumber(L"KX_SETUP_HOLD_MS", 0));
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  return 0;
}

// Starts the holding process and waits (bounded) until it holds the file.
void LeaveAHolderRunning() {
  const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, ReadyEventName(GetCurrentProcessId()).c_str());
  SetEnvironmentVariableW(L"KX_SETUP_HOLDER", std::to_wstring(GetCurrentProcessId()).c_str());
  std::wstring self = Grown([](wchar_t* b, DWORD size) { return GetModuleFileNameW(nullptr, b, size); });
  std::wstring commandLine = L"\"" + self + L"\"";
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (CreateProcessW(self.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    WaitForSingleObject(ready, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  SetEnvironmentVariableW(L"KX_SETUP_HOLDER", nullptr);
  if (ready) CloseHandle(ready);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const std::wstring dir = ProgramDir();
  if (const DWORD parent = EnvironmentNumber(L"KX_SETUP_HOLDER", 0)) return Hold(dir, parent);
  if (EnvironmentNumber(L"KX_SETUP_HOLD_MS", 0) > 0) LeaveAHolderRunning();
  const std::wstring cwd = Grown([](wchar_t* b, DWORD size) { return GetCurrentDirectoryW(size, b); });
  std::string record = "command line: " + Utf8(GetCommandLineW(), wcslen(GetCommandLineW())) + "\r\n";
  record += "working directory: " + Utf8(cwd) + "\r\n";
  record += "program directory: " + Utf8(dir) + "\r\n";
  record += FilesIn(dir);
  record += "end of record\r\n";
  // One write at the end of the file, so a record never lands inside another.
  HANDLE f = CreateFileW(RecordPath(dir).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 2;
  DWORD written = 0;
  const BOOL ok = WriteFile(f, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(f);
  if (!ok || written != record.size()) return 3;
  Sleep(EnvironmentNumber(L"KX_SETUP_SLEEP_MS", 0));
  return static_cast<int>(EnvironmentNumber(L"KX_SETUP_EXIT", 0));
}
