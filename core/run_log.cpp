/*
 * Formats log lines and appends them to the file named in the shared TRunLog. LogLine builds the
 * stamp from a LocalTime and process id, flattens the text to one line, and passes it through
 * WindowTextUtf16 to get UTF-8. TRunLog keeps only an absolute path, and each Write appends one
 * whole line.
 */
#include "core/run_log.h"

#include <cstdlib>

#include "platform/digits.h"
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
      // A tab or DEL becomes a blank: "a\tb" gives "a b".
      line += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    }
  }
  flush();
  return out;
}

}  // namespace

std::string LogLine(const LocalTime& t, uint32_t processId, std::string_view text) {
  // An offset of -90 minutes prints as "-01:30": the sign comes from the original value, the
  // digits from its absolute value.
  const int offset = std::abs(t.utcOffsetMinutes);
  const std::string stamp = Digits(t.year, 4) + "-" + Digits(t.month, 2) + "-" + Digits(t.day, 2) +
                            " " + Digits(t.hour, 2) + ":" + Digits(t.minute, 2) + ":" +
                            Digits(t.second, 2) + "." + Digits(t.millisecond, 3) + " " +
                            (t.utcOffsetMinutes < 0 ? "-" : "+") + Digits(offset / 60, 2) + ":" +
                            Digits(offset % 60, 2) + " [" + Digits(processId, 1) + "] ";
  return stamp + Utf16ToUtf8(WindowTextUtf16(OneLine(text))) + "\r\n";
}

// An empty path stays empty, so IsOpen stays false and Write does nothing.
void TRunLog::Open(const std::string& path) { path_ = path.empty() ? path : AbsolutePath(path); }

void TRunLog::Write(std::string_view text) {
  if (IsOpen()) AppendToFile(path_, LogLine(LocalTimeNow(), CurrentProcessId(), text));
}

TRunLog& RunLog() {
  // Made on first call, so every caller shares one path.
  static TRunLog log;
  return log;
}

}  // namespace kx
