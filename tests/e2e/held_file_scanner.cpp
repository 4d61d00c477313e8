// Behaves like an on-access virus scanner or an indexer: watches a folder
// and everything below it, and opens each new file at once for a while with
// read access, sharing reads and writes but not deletion, so that deleting
// or replacing it meanwhile is refused with a sharing violation.
//
//   kx_held_file_scanner --watch DIR --ready FILE --stop FILE --report FILE
//                        [--hold-ms 300] [--max-seconds 120]
//
// It creates the ready file once it watches, ends when the stop file
// appears (or after the maximum time), and writes a report: "held N" and
// "missed M" (new files it could not open), then one "held: NAME" line per
// hold. All paths are UTF-8 on the command line and in the report.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/wide_text.h"

namespace {

using e2e::Utf8;
using e2e::Wide;

constexpr DWORD kLoopMs = 2;   // how soon a new file is opened after its notice
constexpr DWORD kWalkMs = 20;  // the walk that finds files the notices missed

struct Options {
  std::wstring watch, ready, stop, report;
  DWORD holdMs = 300;
  DWORD maxMs = 120000;
};

bool Parse(Options& o) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  bool ok = true;
  for (int i = 1; i + 1 < argc && ok; i += 2) {
    const std::wstring name = argv[i], value = argv[i + 1];
    if (name == L"--watch") o.watch = value;
    else if (name == L"--ready") o.ready = value;
    else if (name == L"--stop") o.stop = value;
    else if (name == L"--report") o.report = value;
    else if (name == L"--hold-ms") o.holdMs = wcstoul(value.c_str(), nullptr, 10);
    else if (name == L"--max-seconds") o.maxMs = wcstoul(value.c_str(), nullptr, 10) * 1000;
    else ok = false;
  }
  LocalFree(argv);
  return ok && !o.watch.empty() && !o.ready.empty() && !o.stop.empty() && !o.report.empty();
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class Scanner {
 public:
  explicit Scanner(const Options& o) : o_(o) {}

  void Consider(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return;  // gone already
    if (a & FILE_ATTRIBUTE_DIRECTORY) return Walk(path);
    if (!seen_.insert(path).second) return;
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      ++missed_;
      return;
    }
    holds_.push_back({h, GetTickCount() + o_.holdMs});
    held_.push_back(path);
  }

  // A file that was deleted may come again under the same name: new again.
  void Forget(const std::wstring& path) { seen_.erase(path); }

  void Walk(const std::wstring& dir) {
    WIN32_FIND_DATAW fd;
    const HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
      const std::wstring name = fd.cFileName;
      if (name != L"." && name != L"..") Consider(dir + L"\\" + name);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
  }

  void ReleaseDue() {
    const DWORD now = GetTickCount();
    for (size_t i = 0; i < holds_.size();) {
      if (static_cast<LONG>(now - holds_[i].until) >= 0) {
        CloseHandle(holds_[i].handle);
        holds_.erase(holds_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }

  void ReleaseAll() {
    for (const Hold& h : holds_) CloseHandle(h.handle);
    holds_.clear();
  }

  std::string Report() const {
    std::string out = "held " + std::to_string(held_.size()) + "\r\nmissed " + std::to_string(missed_) + "\r\n";
    for (const std::wstring& p : held_) out += "held: " + Utf8(p) + "\r\n";
    return out;
  }

 private:
  struct Hold {
    HANDLE handle;
    DWORD until;
  };
  const Options& o_;
  std::set<std::wstring> seen_;
  std::vector<Hold> holds_;
  std::vector<std::wstring> held_;
  int missed_ = 0;
};

void WriteFileText(const std::wstring& path, const std::string& text) {
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (!f) return;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

}  // namespace

int main() {
  Options o;
  if (!Parse(o)) {
    std::fprintf(stderr, "kx_held_file_scanner: bad command line\n");
    return 2;
  }
  const HANDLE dir = CreateFileW(o.watch.c_str(), FILE_LIST_DIRECTORY,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (dir == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "kx_held_file_scanner: cannot watch the folder (%lu)\n", GetLastError());
    return 2;
  }
  OVERLAPPED overlapped = {};
  overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  alignas(DWORD) static BYTE notices[64 * 1024];
  const DWORD filter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME;
  auto watch = [&] {
    ResetEvent(overlapped.hEvent);
    return ReadDirectoryChangesW(dir, notices, sizeof notices, TRUE, filter, nullptr, &overlapped,
                                 nullptr) != FALSE;
  };
  if (!watch()) {
    std::fprintf(stderr, "kx_held_file_scanner: cannot watch changes (%lu)\n", GetLastError());
    return 2;
  }
  Scanner scanner(o);
  scanner.Walk(o.watch);  // what is there already counts as seen
  WriteFileText(o.ready, "watching\r\n");
  const DWORD start = GetTickCount();
  DWORD lastWalk = start;
  while (!Exists(o.stop) && GetTickCount() - start < o.maxMs) {
    if (WaitForSingleObject(overlapped.hEvent, kLoopMs) == WAIT_OBJECT_0) {
      DWORD bytes = 0;
      if (GetOverlappedResult(dir, &overlapped, &bytes, FALSE) && bytes > 0) {
        for (const BYTE* p = notices;;) {
          const auto* n = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(p);
          const std::wstring path = o.watch + L"\\" + std::wstring(n->FileName, n->FileNameLength / sizeof(WCHAR));
          if (n->Action == FILE_ACTION_ADDED || n->Action == FILE_ACTION_RENAMED_NEW_NAME) scanner.Consider(path);
          if (n->Action == FILE_ACTION_REMOVED) scanner.Forget(path);
          if (!n->NextEntryOffset) break;
          p += n->NextEntryOffset;
        }
      }
      watch();
    }
    if (GetTickCount() - lastWalk >= kWalkMs) {
      scanner.Walk(o.watch);
      lastWalk = GetTickCount();
    }
    scanner.ReleaseDue();
  }
  scanner.ReleaseAll();
  CancelIo(dir);
  CloseHandle(dir);
  WriteFileText(o.report, scanner.Report());
  return 0;
}
