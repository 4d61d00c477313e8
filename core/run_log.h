// The run's log ("--log=FILE"): one line for each step of the run and for
// its outcome, appended to the file as UTF-8, so an unattended install can
// be followed afterwards. A line:
//
//   2025-03-07 14:03:07.123 +01:00 [4012] setup.exe ended with exit code 3010
//
// local date and time to the millisecond with the offset from UTC then in
// force, the process number in brackets (two runs may share one file), the
// text, CR LF. Texts with line breaks (a message box's) become one line,
// their lines joined by " | ". Each line is one write to a file opened for
// it alone, so a line written is on disk even if the program dies after it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/log_file.h"

namespace kx {

// One line of the log, CR LF included. `text` may join the catalogue's
// Windows-1252 with UTF-8 names, as a window's text does; the line is UTF-8.
std::string LogLine(const LocalTime& time, uint32_t processId, std::string_view text);

class TRunLog {
 public:
  // Lines go to `path` from now on, made absolute here: the run makes its
  // work directory current later. An empty path: no log.
  void Open(const std::string& path);
  bool IsOpen() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  // Appends one line; a line that cannot be written is lost, and the run
  // goes on: the exit code still tells the outcome.
  void Write(std::string_view text);

 private:
  std::string path_;
};

// The program's one log.
TRunLog& RunLog();

}  // namespace kx
