#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/run_log.h"
#include "platform/file_io.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::ReadWholeFile;
using test::ScratchDir;

TEST(LogLineTest, StampsTheTimeTheOffsetAndTheProcess) {
  struct Row {
    LocalTime time;
    uint32_t process;
    const char* text;
    const char* line;
  };
  const Row rows[] = {
      {{2025, 3, 7, 14, 3, 7, 123, 60}, 4012, "setup.exe started",
       "2025-03-07 14:03:07.123 +01:00 [4012] setup.exe started\r\n"},
      {{1999, 12, 31, 23, 59, 59, 9, -330}, 7, "x", "1999-12-31 23:59:59.009 -05:30 [7] x\r\n"},
      {{2025, 7, 1, 0, 0, 0, 0, 0}, 4294967295u, "", "2025-07-01 00:00:00.000 +00:00 [4294967295] \r\n"},
  };
  for (const Row& r : rows) EXPECT_EQ(LogLine(r.time, r.process, r.text), r.line);
}

TEST(LogLineTest, MakesOneUtf8LineOfABoxText) {
  const LocalTime t{2025, 3, 7, 14, 3, 7, 123, 60};
  const std::string stamp = "2025-03-07 14:03:07.123 +01:00 [1] ";
  const std::pair<std::string, std::string> rows[] = {
      // A catalogue text (Windows-1252) and its detail, paragraphs apart.
      {"ERRORE: Si \xe8 verificato un'errore.\r\n\r\nCannot create file \"C:\\x\".",
       "ERRORE: Si \xc3\xa8 verificato un'errore. | Cannot create file \"C:\\x\"."},
      // A UTF-8 path beside it stays as it is.
      {"Pr\xfc" "fen\r\nC:\\\xd0\x96\\KX1.tmp", "Pr\xc3\xbc" "fen | C:\\\xd0\x96\\KX1.tmp"},
      {"tab\there\x01\n\nend\n", "tab here  | end"},
  };
  for (const auto& [text, line] : rows) EXPECT_EQ(LogLine(t, 1, text), stamp + line + "\r\n");
}

// The file named with a relative path, outside the ANSI code page, is
// appended to, line by line, and stays where it was named after the current
// directory moved.
TEST(RunLogTest, AppendsToTheFileNamedFromWhereItWasOpened) {
  ScratchDir dir;
  const std::string name = "\xd0\xb6\xd1\x83\xd1\x80\xd0\xbd\xd0\xb0\xd0\xbb \xe2\x98\x83.log";
  test::WriteWholeFile(dir / name, "an earlier run's line\r\n");
  const std::string before = CurrentDir();
  ASSERT_TRUE(SetCurrentDir(dir.path()));
  TRunLog log;
  log.Open(name);
  ASSERT_TRUE(CreateDirectories(dir / "elsewhere"));
  ASSERT_TRUE(SetCurrentDir(dir / "elsewhere"));
  log.Write("first");
  log.Write("second\r\nline");
  ASSERT_TRUE(SetCurrentDir(before));

  const std::string text = ReadWholeFile(dir / name);
  const std::regex lines(
      "an earlier run's line\r\n"
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} [+-]\\d\\d:\\d\\d \\[\\d+\\] first\r\n"
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} [+-]\\d\\d:\\d\\d \\[\\d+\\] second \\| line\r\n");
  EXPECT_TRUE(std::regex_match(text, lines)) << text;
  EXPECT_FALSE(FileExists(dir / ("elsewhere\\" + name)));
}

TEST(RunLogTest, WithoutAFileNothingIsWritten) {
  TRunLog log;
  log.Open("");
  EXPECT_FALSE(log.IsOpen());
  log.Write("nowhere");  // and no crash
}

}  // namespace
}  // namespace kx
