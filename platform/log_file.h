// What a log needs of the system: the file appended to, the clock, and the
// process's number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// `path` made absolute against the current directory, as the system would
// resolve it now; as it is when it cannot be.
std::string AbsolutePath(const std::string& path);

// Appends `bytes` to the file at `path`, made when missing, in one write: the
// lines of two programs appending to one file never mix inside a line. The
// file stays open to other readers and writers. False when it could not.
bool AppendToFile(const std::string& path, std::string_view bytes);

struct LocalTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int utcOffsetMinutes = 0;  // local time less UTC: +120 in Rome in summer
};

LocalTime LocalTimeNow();
uint32_t CurrentProcessId();

}  // namespace kx
