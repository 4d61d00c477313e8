// The window's start of the setup program and its wait for it: the shell's
// answer when the start fails, the exit code after a wait.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/file_io.h"
#include "platform/wide_path_win32.h"
#include "ui/main_window.h"

namespace kx {
namespace {

// The window is made but never shown: its first activation would start an
// installation run of the test program itself.
class SetupStartTest : public ::testing::Test {
 protected:
  void TearDown() override {
    const std::string dir = form->WorkDirectory();
    form.reset();
    RemoveEmptyDirectory(dir);
  }

  static std::string CommandInterpreter() {
    wchar_t system[MAX_PATH];
    const UINT n = GetSystemDirectoryW(system, MAX_PATH);
    return Utf8Text(WideView(system, n)) + "\\cmd.exe";
  }

  TFormPtr<TfmMain> form = MakeForm<TfmMain>(nullptr);
};

TEST_F(SetupStartTest, AKeptProgramIsWaitedForAndItsExitCodeRead) {
  const std::string cmd = CommandInterpreter();
  const std::string folder = cmd.substr(0, cmd.rfind('\\'));
  for (const uint32_t code : {0u, 3010u, 1641u, 1603u}) {
    const TProgramStart start = form->StartProgram(cmd, "/c exit " + std::to_string(code), folder, true);
    ASSERT_TRUE(start.started) << start.reason;
    uint32_t exitCode = 12345;
    EXPECT_TRUE(form->WaitForProgram(exitCode)) << code;
    EXPECT_EQ(exitCode, code);
    // Once waited for, it is not kept any more.
    EXPECT_FALSE(form->WaitForProgram(exitCode));
  }
}

TEST_F(SetupStartTest, AProgramNotKeptIsNotWaitedFor) {
  const std::string cmd = CommandInterpreter();
  const TProgramStart start = form->StartProgram(cmd, "/c exit 5", cmd.substr(0, cmd.rfind('\\')), false);
  ASSERT_TRUE(start.started) << start.reason;
  uint32_t exitCode = 12345;
  EXPECT_FALSE(form->WaitForProgram(exitCode));
  EXPECT_EQ(exitCode, 12345u);
}

TEST_F(SetupStartTest, AStartThatFailsGivesTheSystemsErrorAndText) {
  const std::string missing = form->WorkDirectory() + "\\setup.exe";
  const TProgramStart start = form->StartProgram(missing, "/p 0,0", form->WorkDirectory(), true);
  EXPECT_FALSE(start.started);
  EXPECT_EQ(start.error, static_cast<uint32_t>(ERROR_FILE_NOT_FOUND));
  EXPECT_GT(start.reason.size(), 5u);
  EXPECT_EQ(start.reason.find("System error"), std::string::npos) << start.reason;
  uint32_t exitCode = 0;
  EXPECT_FALSE(form->WaitForProgram(exitCode));
}

}  // namespace
}  // namespace kx
