#include <windows.h>

#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/native_file.h"

namespace kx {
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
  const DWORD share = denyWrite ? FILE_SHARE_READ : (FILE_SHARE_READ | FILE_SHARE_WRITE);
  return Wrap(CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr),
              false);
}

static HANDLE CreateWith(const std::string& path, DWORD disposition) {
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A new file is made with CREATE_NEW and only an existing one is replaced:
// Wine truncates on CREATE_ALWAYS even a file it has just made, and ext4
// then writes the whole file out at its close (about 0.3 s for 550 MB, the
// window frozen meanwhile).
Handle* Create(const std::string& path) {
  HANDLE h = CreateWith(path, CREATE_NEW);
  if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS)
    h = CreateWith(path, CREATE_ALWAYS);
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
  char* text = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result = n && text ? std::string(text, n) : "System error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!result.empty() && (result.back() == '\r' || result.back() == '\n' || result.back() == ' '))
    result.pop_back();
  return result;
}

static DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

bool FileExists(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;
  const size_t cut = path.find_last_of("\\/");
  if (cut != std::string::npos && cut > 0) {
    const std::string parent = path.substr(0, cut);
    // "C:" is the drive itself: never try to create it.
    if (!(parent.size() == 2 && parent[1] == ':') && !CreateDirectories(parent)) return false;
  }
  return CreateDirectoryA(path.c_str(), nullptr) || DirectoryExists(path);
}

bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }
bool RemoveEmptyDirectory(const std::string& path) { return RemoveDirectoryA(path.c_str()) != 0; }
bool SetCurrentDir(const std::string& path) { return SetCurrentDirectoryA(path.c_str()) != 0; }

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

std::string CurrentDir() {
  char buf[MAX_PATH + 1];
  const DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
  return n && n < sizeof buf ? std::string(buf, n) : std::string();
}

std::vector<DirEntry> ListDirectory(const std::string& path) {
  std::vector<DirEntry> out;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((path + "\\*.*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    const std::string name = fd.cFileName;
    if (name == "." || name == "..") continue;
    const DWORD a = fd.dwFileAttributes;
    out.push_back({name, (a & FILE_ATTRIBUTE_DIRECTORY) != 0,
                   (a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0});
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return out;
}

std::string NativePath(const std::string& path) { return path; }

}  // namespace kx
