// A stand-in for the delivered setup program: it records what it was given
// (command line, working directory, the files beside it) and exits.
// The record is appended to %KX_SETUP_RECORD% when set, else to
// setup-record.txt beside the program, and ends with the line
// "end of record": a second start shows as a second record.
#include <windows.h>

#include <string>

namespace {

std::string ProgramDir() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, n);
  return dir.substr(0, dir.rfind('\\'));
}

std::string FilesIn(const std::string& dir) {
  std::string out;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    const std::string name = fd.cFileName;
    if (name == "." || name == "..") continue;
    out += "file: " + name + ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "\\" : "") + "\r\n";
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return out;
}

std::string RecordPath(const std::string& dir) {
  char buf[MAX_PATH];
  const DWORD n = GetEnvironmentVariableA("KX_SETUP_RECORD", buf, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::string(buf, n) : dir + "\\setup-record.txt";
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const std::string dir = ProgramDir();
  char cwd[MAX_PATH];
  const DWORD cwdLength = GetCurrentDirectoryA(MAX_PATH, cwd);
  std::string record = "command line: " + std::string(GetCommandLineA()) + "\r\n";
  record += "working directory: " + std::string(cwd, cwdLength) + "\r\n";
  record += "program directory: " + dir + "\r\n";
  record += FilesIn(dir);
  record += "end of record\r\n";
  // One write at the end of the file, so a record never lands inside another.
  const std::string path = RecordPath(dir);
  HANDLE f = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 2;
  DWORD written = 0;
  const BOOL ok = WriteFile(f, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(f);
  return ok && written == record.size() ? 0 : 3;
}
