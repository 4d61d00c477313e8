// A stand-in for the delivered setup program: it records what it was given
// (command line, working directory, the files beside it) and exits.
// The record is appended to %KX_SETUP_RECORD% when set, else to
// setup-record.txt beside the program, and ends with the line
// "end of record": a second start shows as a second record.
// Everything is read wide and written as UTF-8, so arguments and names
// outside the ANSI code page are recorded as the system delivered them.
#include <windows.h>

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

std::wstring RecordPath(const std::wstring& dir) {
  const std::wstring set = Grown([](wchar_t* b, DWORD size) {
    return GetEnvironmentVariableW(L"KX_SETUP_RECORD", b, size);
  });
  return set.empty() ? dir + L"\\setup-record.txt" : set;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const std::wstring dir = ProgramDir();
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
  return ok && written == record.size() ? 0 : 3;
}
