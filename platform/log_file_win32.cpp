/*
 * Windows answers for a log through the wide calls: GetFullPathNameW for absolute paths, a handle
 * opened for appending on each call, and local time whose offset comes from the same UTC reading
 * it was converted from.
 */
#include <windows.h>

#include <vector>

#include "platform/log_file.h"
#include "platform/wide_path_win32.h"

namespace kx {

std::string AbsolutePath(const std::string& path) {
  const WideString wide = WideText(path);
  if (wide.empty()) return path;
  // When the buffer is short, GetFullPathNameW returns the size it needs, terminator included, so
  // the loop grows to exactly that and asks again; a success returns the length without the
  // terminator, always below the size.
  std::vector<wchar_t> full(MAX_PATH);
  for (;;) {
    const DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return path;
    if (n < full.size()) return Utf8Text(WideView(full.data(), n));
    full.resize(n);
  }
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
  WideString name;
  if (!SystemPath(path, name)) return false;
  // FILE_APPEND_DATA alone: every write lands at the end, whoever else appends.
  const HANDLE f = CreateFileW(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(f);
  return ok && written == bytes.size();
}

LocalTime LocalTimeNow() {
  SYSTEMTIME utc, local;
  GetSystemTime(&utc);
  SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
  LocalTime t;
  t.year = local.wYear;
  t.month = local.wMonth;
  t.day = local.wDay;
  t.hour = local.wHour;
  t.minute = local.wMinute;
  t.second = local.wSecond;
  t.millisecond = local.wMilliseconds;
  // The offset from the two readings of one instant, so it is the one in
  // force at that instant (summer time or not).
  FILETIME u, l;
  SystemTimeToFileTime(&utc, &u);
  SystemTimeToFileTime(&local, &l);
  const auto ticks = [](const FILETIME& f) {
    return static_cast<int64_t>((static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime);
  };
  // FILETIME counts 100-nanosecond ticks, 10,000,000 a second: local 14:00 against UTC 12:00
  // differs by 72,000,000,000 ticks, and dividing by 600,000,000 gives +120.
  t.utcOffsetMinutes = static_cast<int>((ticks(l) - ticks(u)) / (10000000LL * 60));
  return t;
}

uint32_t CurrentProcessId() { return GetCurrentProcessId(); }

}  // namespace kx
