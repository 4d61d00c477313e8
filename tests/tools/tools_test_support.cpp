/*
 * Runs programs under a time limit and collects what they print, and makes the fixed inputs the
 * builder's tests share. RunProgram joins the arguments into one shell command, quoted, behind
 * coreutils' timeout, reads the merged standard output and error through popen and keeps the exit
 * status; RunKxbuild and callers build on it. NoiseBytes is seeded, so WriteSetupTree gives the
 * same bytes on every run, and ExpectSameTree compares two such trees name by name, then file by
 * file.
 */
#include "tests/tools/tools_test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>

#include "tests/support/installer_image.h"
#include "tests/support/test_support.h"

namespace kx::test {

namespace fs = std::filesystem;

namespace {

// Passed to timeout, which ends the program and exits with 124 when the limit is reached.
constexpr int kTimeLimitSeconds = 120;

// Wraps the argument in single quotes for the shell, turning each ' into '\'' (close, escaped
// quote, reopen): it's becomes 'it'\''s'.
std::string Quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& argv) {
  std::string command = "timeout " + std::to_string(kTimeLimitSeconds);
  for (const std::string& a : argv) command += " " + Quoted(a);
  // Standard error joins the output; standard input is /dev/null so a program that waits for input
  // gets end of file instead of running into the time limit.
  command += " 2>&1 </dev/null";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  // When popen fails the run has exit code -1 and no output.
  if (!pipe) return run;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) run.output.append(buf, n);
  const int status = pclose(pipe);
  // A program ended by a signal has no exit status and gets -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

ProgramRun RunKxbuild(const std::vector<std::string>& args) {
  std::vector<std::string> argv{KXBUILD_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv);
}

std::string ToolFixture(const std::string& name) {
  return std::string(KX_TOOL_FIXTURES) + "/" + name;
}

// mt19937 with a fixed seed gives the same sequence on every run; each byte is the low 8 bits of
// one draw.
std::string NoiseBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

std::string SetupProgram() { return PeImage(); }

// readme.txt is 208890 bytes of 20000 short lines; block.bin is exactly one 512-byte block;
// core.bin's 70001 bytes and the empty blank.txt and lib/empty cover the odd sizes.
void WriteSetupTree(const std::string& dir, const std::string& setup) {
  fs::create_directories(dir + "/lib/nested/deep");
  fs::create_directories(dir + "/lib/empty");
  WriteWholeFile(dir + "/setup.exe", setup);
  WriteWholeFile(dir + "/version.txt", "version 6.0.1\r\n");
  WriteWholeFile(dir + "/blank.txt", "");
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + "\n";
  WriteWholeFile(dir + "/lib/readme.txt", text);
  WriteWholeFile(dir + "/lib/nested/deep/core.bin", NoiseBytes(70001, 7));
  WriteWholeFile(dir + "/lib/block.bin", NoiseBytes(512, 8));
}

// The name lists must match before any contents are read; names ending in a backslash are folders
// and have no bytes to compare.
void ExpectSameTree(const std::string& expected, const std::string& actual) {
  const std::string names = ListTree(expected);
  ASSERT_EQ(names, ListTree(actual));
  std::istringstream lines(names);
  for (std::string rel; std::getline(lines, rel);) {
    if (rel.back() == '\\') continue;
    EXPECT_EQ(ReadWholeFile(expected + "\\" + rel), ReadWholeFile(actual + "\\" + rel)) << rel;
  }
}

}  // namespace kx::test
