/*
 * POSIX answers for a log: relative paths joined to the current directory, appends through an
 * O_APPEND descriptor opened and closed on each call, local time split by localtime_r, and the
 * process id.
 */
#include <fcntl.h>
#include <limits.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include "platform/file_io.h"
#include "platform/log_file.h"

namespace kx {

std::string AbsolutePath(const std::string& path) {
  // A leading slash or backslash counts as absolute; an empty path becomes the directory with a
  // trailing slash.
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return path;
  const std::string cwd = CurrentDir();
  return cwd.empty() ? path : cwd + "/" + path;
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const ssize_t n = ::write(fd, bytes.data(), bytes.size());
  // Closed before the count is checked, so a short write never keeps the descriptor open; a failed
  // close counts as failure too.
  const bool closed = ::close(fd) == 0;
  return closed && n == static_cast<ssize_t>(bytes.size());
}

LocalTime LocalTimeNow() {
  timeval now;
  gettimeofday(&now, nullptr);
  struct tm local;
  localtime_r(&now.tv_sec, &local);
  LocalTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.millisecond = static_cast<int>(now.tv_usec / 1000);
  t.utcOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
  return t;
}

uint32_t CurrentProcessId() { return static_cast<uint32_t>(getpid()); }

}  // namespace kx
