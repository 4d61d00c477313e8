/*
 * Implements the file layer on POSIX: each path goes through NativePath, turning "\" into "/",
 * before any system call. The native functions give File its raw operations on a descriptor plus a
 * writable flag, and the free functions check, make, remove, copy and list directly. Failures
 * leave their reason in errno, which LastErrorText turns into text.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/native_file.h"
#include "platform/new_file.h"

namespace kx {

std::string NativePath(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

namespace native {

struct Handle {
  int fd;
  bool writable;
};

Handle* OpenRead(const std::string& path, bool /*denyWrite: no mandatory locks here*/) {
  const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  // open with O_RDONLY succeeds on a directory, so it is refused here; errno is set to EISDIR
  // after close so LastErrorText still gives a reason.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return nullptr;
  }
  return new Handle{fd, false};
}

Handle* Create(const std::string& path) {
  // O_TRUNC empties an existing file, so Create replaces it; a new one gets mode 0644 less the
  // umask.
  const int fd = ::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd < 0 ? nullptr : new Handle{fd, true};
}

bool SeekTo(Handle* h, int64_t offset) { return ::lseek(h->fd, offset, SEEK_SET) == offset; }

int64_t Size(Handle* h) {
  struct stat st;
  return fstat(h->fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

int32_t Read(Handle* h, void* buffer, int32_t count) {
  auto* p = static_cast<char*>(buffer);
  int32_t done = 0;
  // Short reads from the system are joined until count bytes are in or end of file is reached; an
  // error after some bytes returns those bytes, not -1.
  while (done < count) {
    const ssize_t n = ::read(h->fd, p + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done > 0 ? done : -1;
    if (n == 0) break;
    done += static_cast<int32_t>(n);
  }
  return done;
}

bool WriteAll(Handle* h, const void* buffer, int32_t count) {
  const auto* p = static_cast<const char*>(buffer);
  while (count > 0) {
    const ssize_t n = ::write(h->fd, p, static_cast<size_t>(count));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;  // no progress and no reason given: the device keeps no more
      return false;
    }
    p += n;
    count -= static_cast<int32_t>(n);
  }
  return true;
}

bool Close(Handle* h) {
  const bool ok = ::close(h->fd) == 0;
  delete h;
  return ok;
}

bool IsWritable(const Handle* h) { return h->writable; }

}  // namespace native

std::string LastErrorText() { return std::strerror(errno); }

static bool StatMode(const std::string& path, mode_t* mode) {
  struct stat st;
  if (::stat(NativePath(path).c_str(), &st) != 0) return false;
  *mode = st.st_mode;
  return true;
}

bool FileExists(const std::string& path) {
  mode_t m;
  return StatMode(path, &m) && !S_ISDIR(m);
}

bool DirectoryExists(const std::string& path) {
  mode_t m;
  return StatMode(path, &m) && S_ISDIR(m);
}

bool CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;
  // Example: "a\b\c" first makes "a\b", which first makes "a"; cut > 0 stops a leading "/" from
  // recursing on an empty parent.
  const size_t cut = path.find_last_of("\\/");
  if (cut != std::string::npos && cut > 0 && !CreateDirectories(path.substr(0, cut))) return false;
  // mkdir fails when the directory appeared meanwhile or the path ends in a delimiter; the second
  // check accepts both.
  return ::mkdir(NativePath(path).c_str(), 0755) == 0 || DirectoryExists(path);
}

bool RemoveFile(const std::string& path) { return ::unlink(NativePath(path).c_str()) == 0; }
bool RemoveEmptyDirectory(const std::string& path) { return ::rmdir(NativePath(path).c_str()) == 0; }
bool SetCurrentDir(const std::string& path) { return ::chdir(NativePath(path).c_str()) == 0; }

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  struct stat source, target;
  if (::stat(NativePath(from).c_str(), &source) != 0) return false;
  // As CopyFileA: a file is not copied onto itself (creating the target
  // would empty the source).
  if (::stat(NativePath(to).c_str(), &target) == 0 && source.st_dev == target.st_dev &&
      source.st_ino == target.st_ino)
    return false;
  File in = File::OpenRead(from);
  if (!in.IsOpen()) return false;
  NewFile out(to);
  if (!out.IsOpen()) return false;
  char buf[65536];
  // Copies in 64 KiB blocks until Read gives 0; a read or write failure returns before Commit is
  // called.
  for (int32_t n; (n = in.Read(buf, sizeof buf)) != 0;)
    if (n < 0 || !out.file().Write(buf, n)) return false;
  return out.Commit();
}

std::string CurrentDir() {
  char buf[4096];
  // A path too long for the 4096-byte buffer makes getcwd fail, giving an empty string.
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

std::vector<DirEntry> ListDirectory(const std::string& path) {
  std::vector<DirEntry> out;
  DIR* d = ::opendir(NativePath(path).c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // Each entry is checked with stat by its full path, following links; a leading "." counts as
    // hidden.
    out.push_back({name, DirectoryExists(path + "\\" + name), name[0] == '.'});
  }
  ::closedir(d);
  return out;
}

}  // namespace kx
