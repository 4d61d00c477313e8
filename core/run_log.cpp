#include "core/run_log.h"

#include <cstdio>
#include <cstdlib>

#include "platform/utf8.h"

namespace kx {

namespace {

// Line breaks join the lines with " | " (empty lines dropped); other control
// characters become blanks, so a line of the file is a line of the log.
std::string OneLine(std::string_view text) {
  std::string out, line;
  auto flush = [&] {
    if (line.empty()) return;
    if (!out.empty()) out += " | ";
    out += line;
    line.clear();
  };
  for (const char c : text) {
    if (c == '\r' || c == '\n') {
      flush();
    } else {
      line += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    }
  }
  flush();
  return out;
}

}  // namespace

std::string LogLine(const LocalTime& t, uint32_t processId, std::string_view text) {
  const int offset = std::abs(t.utcOffsetMinutes);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d %c%02d:%02d [%lu] ", t.year,
                t.month, t.day, t.hour, t.minute, t.second, t.millisecond,
                t.utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60,
                static_cast<unsigned long>(processId));
  return stamp + Utf16ToUtf8(WindowTextUtf16(OneLine(text))) + "\r\n";
}

void TRunLog::Open(const std::string& path) { path_ = path.empty() ? path : AbsolutePath(path); }

void TRunLog::Write(std::string_view text) {
  if (IsOpen()) AppendToFile(path_, LogLine(LocalTimeNow(), CurrentProcessId(), text));
}

TRunLog& RunLog() {
  static TRunLog log;
  return log;
}

}  // namespace kx
