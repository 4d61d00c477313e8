#include <windows.h>

#include <string>
#include <vector>

#include "platform/file_calls_win32.h"
#include "platform/file_io.h"
#include "platform/held_retry_win32.h"
#include "platform/native_file.h"
#include "platform/wide_path_win32.h"

namespace kx {

FileCalls& SystemFileCalls() {
  static FileCalls calls;
  return calls;
}

namespace native {

struct Handle {
  HANDLE h;
  bool writable;
};

static Handle* Wrap(HANDLE h, bool writable) {
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return new Handle{h, writable};
}

Handle* OpenRead(const std::string& path, bool denyWrite) {
  WideString name;
  if (!SystemPath(path, name)) return nullptr;
  const DWORD share = denyWrite ? FILE_SHARE_READ : (FILE_SHARE_READ | FILE_SHARE_WRITE);
  return Wrap(SystemFileCalls().createFile(name.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr),
              false);
}

static HANDLE CreateWith(const WideString& name, DWORD disposition) {
  return SystemFileCalls().createFile(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A new file is made with CREATE_NEW and only an existing one is replaced:
// Wine truncates on CREATE_ALWAYS even a file it has just made, and ext4
// then writes the whole file out at its close (about 0.3 s for 550 MB, the
// window frozen meanwhile).
Handle* Create(const std::string& path) {
  WideString name;
  if (!SystemPath(path, name)) return nullptr;
  HANDLE h = INVALID_HANDLE_VALUE;
  RetryWhileHeld(name.c_str(), HeldTarget::File, [&] {
    h = CreateWith(name, CREATE_NEW);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS)
      h = CreateWith(name, CREATE_ALWAYS);
    return h != INVALID_HANDLE_VALUE;
  });
  return Wrap(h, true);
}

bool SeekTo(Handle* h, int64_t offset) {
  LARGE_INTEGER li;
  li.QuadPart = offset;
  return SetFilePointerEx(h->h, li, nullptr, FILE_BEGIN) != 0;
}

int64_t Size(Handle* h) {
  LARGE_INTEGER li;
  if (!GetFileSizeEx(h->h, &li)) return -1;
  return li.QuadPart;
}

int32_t Read(Handle* h, void* buffer, int32_t count) {
  DWORD got = 0;
  if (!ReadFile(h->h, buffer, static_cast<DWORD>(count), &got, nullptr)) return -1;
  return static_cast<int32_t>(got);
}

bool WriteAll(Handle* h, const void* buffer, int32_t count) {
  const auto* p = static_cast<const char*>(buffer);
  while (count > 0) {
    DWORD put = 0;
    if (!WriteFile(h->h, p, static_cast<DWORD>(count), &put, nullptr)) return false;
    // A full disk takes part of a block and succeeds; asking again for the
    // rest brings the system's reason, so the report names it.
    if (put == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    p += put;
    count -= static_cast<int32_t>(put);
  }
  return true;
}

bool Close(Handle* h) {
  const bool ok = CloseHandle(h->h) != 0;
  delete h;
  return ok;
}

bool IsWritable(const Handle* h) { return h->writable; }

}  // namespace native

std::string LastErrorText() {
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string result =
      n && text ? Utf8Text(WideView(text, n)) : "System error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!result.empty() && (result.back() == '\r' || result.back() == '\n' || result.back() == ' '))
    result.pop_back();
  return result;
}

static DWORD Attributes(const std::string& path) {
  WideString name;
  return SystemPath(path, name) ? GetFileAttributesW(name.c_str()) : INVALID_FILE_ATTRIBUTES;
}

bool FileExists(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

static bool CreateOneDirectory(const std::string& path) {
  WideString name;
  if (!SystemPath(path, name)) return false;
  return RetryWhileHeld(name.c_str(), HeldTarget::Directory, [&] {
    return SystemFileCalls().createDirectory(name.c_str(), nullptr) != 0;
  });
}

// A drive ("C:") or a share ("\\server\share") is never made.
static bool IsVolumeRoot(const std::string& path) {
  if (path.size() == 2 && path[1] == ':') return true;
  if (path.size() < 3 || path.compare(0, 2, "\\\\") != 0) return false;
  const size_t server = path.find_first_of("\\/", 2);
  return server == std::string::npos || path.find_first_of("\\/", server + 1) == std::string::npos;
}

bool CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;
  const size_t cut = path.find_last_of("\\/");
  if (cut != std::string::npos && cut > 0) {
    const std::string parent = path.substr(0, cut);
    if (!IsVolumeRoot(parent) && !CreateDirectories(parent)) return false;
  }
  if (CreateOneDirectory(path)) return true;
  const DWORD error = GetLastError();
  if (DirectoryExists(path)) return true;  // made meanwhile, or a trailing delimiter
  SetLastError(error);
  return false;
}

bool RemoveFile(const std::string& path) {
  WideString name;
  if (!SystemPath(path, name)) return false;
  return RetryWhileHeld(name.c_str(), HeldTarget::File,
                        [&] { return SystemFileCalls().deleteFile(name.c_str()) != 0; });
}

bool RemoveEmptyDirectory(const std::string& path) {
  WideString name;
  if (!SystemPath(path, name)) return false;
  return RetryWhileHeld(name.c_str(), HeldTarget::Directory,
                        [&] { return SystemFileCalls().removeDirectory(name.c_str()) != 0; });
}

// SetCurrentDirectory takes no "\\?\" form and at most MAX_PATH - 2 units: a
// directory too long for it is entered by its 8.3 short name where the volume
// keeps short names. Elsewhere it cannot be made current: the call fails with
// the system's reason, and the run reports the folder, as for any directory it
// cannot enter.
bool SetCurrentDir(const std::string& path) {
  const WideString name = PlainSystemPath(path);
  return !name.empty() && SetCurrentDirectoryW(name.c_str());
}

namespace {

// The file behind a name, as the volume knows it: names that differ (case,
// "." components, a short name) can still be one file.
bool FileIdentity(const WideString& name, BY_HANDLE_FILE_INFORMATION& info) {
  const HANDLE h = ::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  return known;
}

bool SameFile(const WideString& a, const WideString& b) {
  BY_HANDLE_FILE_INFORMATION x, y;
  return FileIdentity(a, x) && FileIdentity(b, y) &&
         x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

}  // namespace

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  WideString source, target;
  if (!SystemPath(from, source) || !SystemPath(to, target)) return false;
  // The system refuses a copy onto itself as a sharing violation, which no
  // wait mends: answer at once, as the POSIX side does.
  if (SameFile(source, target)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  }
  return RetryWhileHeld(target.c_str(), HeldTarget::File, [&] {
    return SystemFileCalls().copyFile(source.c_str(), target.c_str(), FALSE) != 0;
  });
}

std::string CurrentDir() {
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (;;) {
    const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n == 0) return std::string();
    if (n < buffer.size()) return Utf8Text(WideView(buffer.data(), n));
    buffer.resize(n);  // n is the size needed, terminator included
  }
}

std::vector<DirEntry> ListDirectory(const std::string& path) {
  std::vector<DirEntry> out;
  WideString pattern;
  if (!SystemPath(path + "\\*.*", pattern)) return out;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    const std::string name = Utf8Text(fd.cFileName);
    if (name == "." || name == "..") continue;
    const DWORD a = fd.dwFileAttributes;
    out.push_back({name, (a & FILE_ATTRIBUTE_DIRECTORY) != 0,
                   (a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0});
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return out;
}

std::string NativePath(const std::string& path) { return path; }

}  // namespace kx
