// The end of the run: setup.exe started and left, or waited for ("--wait")
// with its exit code taken and the work directory removed; the exit code of
// every other outcome, the start a policy refused, and the log's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/install_driver.h"
#include "platform/file_io.h"
#include "tests/core/fake_host.h"
#include "tests/support/installer_image.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::Pack;
using test::PeImage;
using test::ReadWholeFile;

// The build's (Italian) texts, as the user reads them.
constexpr const char* kWaitingStatus = "In attesa del programma di installazione...";
// The box shown when setup.exe is missing or cannot be started for a reason other than policy.
constexpr const char* kNoSetupReport = "ATTENZIONE | Impossibile avviare il programma di installazione.";
constexpr const char* kPolicyHeadline =
    "ATTENZIONE | Un criterio di sistema impedisce l'avvio del programma di installazione.";
// The system text paired with error 1260 in the table below. It also appears inside the policy
// report.
constexpr const char* kPolicyReason =
    "This program is blocked by group policy. For more information, contact your system administrator.";
// The way out the report names last.
constexpr const char* kPolicyWayOut =
    "Se il criterio blocca i programmi in questa cartella, avviare di nuovo l'installazione con "
    "--workdir=<cartella>, indicando una cartella in cui i programmi possono essere eseguiti.";

// Tests here call RunWith with explicit TRunSettings and read the exitCode_ and outcome_ the
// fixture keeps from the run.
class DriverWaitTest : public test::DriverRun {
 protected:
  TRunSettings Settings(bool wait, bool noDelete, std::vector<std::string> args = {}) {
    // program_, the arguments, work_ and debug set to false are given in order. wait and noDelete
    // drive the driver itself, while args only reach setup.exe's parameters, so tests pass the
    // switch in both places.
    TRunSettings s{program_, std::move(args), work_, false};
    s.wait = wait;
    s.noDelete = noDelete;
    return s;
  }

  // Two packs, which is why the log says "copying 2 packs". setup.stz expands to setup.exe and
  // version.txt.
  static std::string Shipped() {
    return PeImage() + Pack("KX6.itz\n", "interface") +
           Pack("setup.stz\n", ReadWholeFile(test::FixturePath("setup.stz")));
  }

  // A fresh host and work directory for one row of a table.
  void NextRun(int row) {
    host_ = test::FakeHost();
    // Each row gets its own directory, so a row's leftovers cannot decide the next row's tree
    // checks.
    work_ = root_ / ("KX" + std::to_string(row) + ".tmp");
    ASSERT_TRUE(CreateDirectories(work_));
  }

  size_t EventAt(const std::string& event) const {
    const auto& e = host_.events;
    // Returns the index of the first matching event, or events.size() when there is none.
    // Comparing with size() therefore tests absence, and EXPECT_LT tests order.
    return static_cast<size_t>(std::find(e.begin(), e.end(), event) - e.begin());
  }

  bool Noted(const std::string& line) const {
    return std::find(host_.notes.begin(), host_.notes.end(), line) != host_.notes.end();
  }
};

TEST_F(DriverWaitTest, AWaitedRunEndsWithSetupsOwnExitCodeAndLeavesNothing) {
  // Codes above INT32_MAX, such as 0xC0000005u, must come back unchanged as uint32_t.
  const uint32_t codes[] = {0, 3010, 1641, 1603, 0xC0000005u, 536870914u};
  int row = 0;
  for (const uint32_t code : codes) {
    NextRun(++row);
    host_.programExit = code;
    bool setupInPlace = false;
    // Runs while the driver waits. It records whether setup.exe was still on disk at that moment.
    host_.whileWaiting = [&] { setupInPlace = FileExists(work_ + "\\setup.exe"); };
    RunWith(Shipped(), Settings(true, false, {"--wait"}));

    EXPECT_EQ(exitCode_, code);
    EXPECT_EQ(outcome_, TOutcome::SetupEnded) << code;
    EXPECT_EQ(host_.started,
              std::vector<std::string>{work_ + "\\setup.exe | /p 708,-40 \"--wait\" | " + work_});
    // Started and kept, waited for, and only then the end.
    EXPECT_LT(EventAt("start and keep"), EventAt("wait")) << code;
    EXPECT_LT(EventAt("wait"), EventAt("terminate")) << code;
    EXPECT_EQ(host_.events.back(), "terminate");
    EXPECT_TRUE(setupInPlace) << "the files went before setup.exe ended";
    EXPECT_EQ(host_.statuses.back(), kWaitingStatus);
    EXPECT_TRUE(host_.stops.empty());
    EXPECT_EQ(host_.terminations, 1);
    // The work directory is removed only after the wait ends.
    EXPECT_FALSE(DirectoryExists(work_)) << code;
  }
}

TEST_F(DriverWaitTest, NoDeleteKeepsTheWorkDirectoryAfterTheWait) {
  host_.programExit = 3010;
  RunWith(Shipped(), Settings(true, true, {"--wait", "--nodelete"}));
  EXPECT_EQ(exitCode_, 3010u);
  EXPECT_EQ(test::ListTree(work_), "KX6.itz\nsetup.exe\nversion.txt\n");
  // The kept directory is named in the log.
  EXPECT_TRUE(Noted("work directory kept (--nodelete): " + work_));
}

TEST_F(DriverWaitTest, WithoutWaitTheRunEndsWhenSetupHasStartedWithZero) {
  // The code is set on the host but never read, since nothing waits for it.
  host_.programExit = 3010;  // never asked for
  RunWith(Shipped(), Settings(false, false));
  EXPECT_EQ(exitCode_, 0u);
  EXPECT_EQ(outcome_, TOutcome::SetupStarted);
  EXPECT_LT(EventAt("start"), host_.events.size());
  // An index equal to events.size() means the event never happened.
  EXPECT_EQ(EventAt("wait"), host_.events.size()) << "waited without --wait";
  EXPECT_EQ(EventAt("start and keep"), host_.events.size());
  EXPECT_EQ(std::count(host_.statuses.begin(), host_.statuses.end(), kWaitingStatus), 0);
  // Without waiting, the files stay for setup.exe to use.
  EXPECT_EQ(test::ListTree(work_), "KX6.itz\nsetup.exe\nversion.txt\n");
}

// A process setup.exe left running holds a file: it stays, nothing is said
// but the log's line, and the rest goes without waiting on it.
TEST_F(DriverWaitTest, AFileStillHeldStaysAndIsNotWaitedFor) {
  std::optional<File> held;
  // The file is opened during the wait and stays open after the run, as a process left running by
  // setup.exe would hold it.
  host_.whileWaiting = [&] { held.emplace(File::OpenRead(work_ + "\\KX6.itz")); };
  const auto start = std::chrono::steady_clock::now();
  RunWith(Shipped(), Settings(true, false, {"--wait"}));
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(held && held->IsOpen());
  EXPECT_EQ(exitCode_, 0u);
  EXPECT_TRUE(host_.stops.empty());
#ifdef _WIN32
  // Only the held file stays; the others are removed around it.
  EXPECT_EQ(test::ListTree(work_), "KX6.itz\n");
  EXPECT_TRUE(Noted("work directory kept in part, its files still in use: " + work_));
  // The file layer would wait up to 10 s on a held file.
  EXPECT_LT(seconds, 5.0);
#else
  // An open file is no hold here: everything goes.
  EXPECT_FALSE(DirectoryExists(work_));
  (void)seconds;
#endif
  // Closes the handle before the fixture's teardown touches the directory.
  held.reset();
}

TEST_F(DriverWaitTest, AWaitedRunThatFailsLeavesNothingEitherUnlessNoDelete) {
  const std::string noSetup = PeImage() + Pack("readme.txt\n", "hello");
  RunWith(noSetup, Settings(true, false, {"--wait"}));
  // The same failure code as without waiting. No wait happens, because setup.exe never started.
  EXPECT_EQ(exitCode_, 536870920u);
  EXPECT_EQ(host_.stops, std::vector<std::string>{kNoSetupReport});
  EXPECT_FALSE(DirectoryExists(work_));
  EXPECT_EQ(EventAt("wait"), host_.events.size());

  NextRun(2);
  // With noDelete, the same failure keeps the copied files.
  RunWith(noSetup, Settings(true, true, {"--wait", "--nodelete"}));
  EXPECT_EQ(exitCode_, 536870920u);
  EXPECT_EQ(test::ListTree(work_), "readme.txt\n");
}

TEST_F(DriverWaitTest, AWaitThatFailsKeepsTheFilesOfASetupThatMayStillRun) {
  host_.waitFails = true;
  RunWith(Shipped(), Settings(true, false, {"--wait"}));
  // A code of its own, distinct from both setup's own code and the start failures.
  EXPECT_EQ(exitCode_, 536870923u);
  EXPECT_EQ(outcome_, TOutcome::SetupNotAwaited);
  EXPECT_TRUE(host_.stops.empty()) << "setup.exe runs: no box";
  EXPECT_TRUE(Noted("failed: the end of setup.exe cannot be awaited"));
  // The files stay because setup.exe may still be running and using them.
  EXPECT_EQ(test::ListTree(work_), "KX6.itz\nsetup.exe\nversion.txt\n");
}

TEST_F(DriverWaitTest, AStartRefusedByPolicySaysSoWithTheSystemsText) {
  struct Row {
    uint32_t error;
    const char* reason;
    uint32_t exitCode;
    std::string report;
  };
  const std::string setup = "\\setup.exe";
  const Row rows[] = {
      {1260, kPolicyReason, 536870922u, ""},
      {193, "%1 is not a valid Win32 application.", 536870921u, kNoSetupReport},
      {5, "Access is denied.", 536870921u, kNoSetupReport},
  };
  int row = 0;
  for (const Row& r : rows) {
    // Each error is tried without and with waiting, and both must give the same report and code.
    for (const bool wait : {false, true}) {
      NextRun(++row);
      host_.startError = r.error;
      host_.startReason = r.reason;
      RunWith(Shipped(), Settings(wait, false));
      // Only 1260 gets the policy report: headline, setup path, system reason and way out,
      // separated by blank lines. The other errors get the plain report.
      const std::string report = r.error == 1260 ? std::string(kPolicyHeadline) + "\r\n\r\n" + work_ + setup +
                                                       "\r\n\r\n" + kPolicyReason + "\r\n\r\n" + kPolicyWayOut
                                                 : r.report;
      EXPECT_EQ(host_.stops, std::vector<std::string>{report}) << r.error;
      EXPECT_EQ(exitCode_, r.exitCode) << r.error;
      const std::string words = r.error == 1260 ? "a system policy refused to start setup.exe"
                                                : "setup.exe cannot be started";
      // The log line always carries the full setup path and the system's own text.
      EXPECT_TRUE(Noted("failed: " + words + ": " + work_ + setup + ": " + r.reason)) << r.error;
    }
  }
}

// Without any switch, each failure row ends the program with its own code,
// and the log's line names the reason in words.
TEST_F(DriverWaitTest, EachFailureEndsWithItsOwnExitCodeAndNamesItsReason) {
  struct Row {
    const char* what;
    std::string installer;
    uint32_t exitCode;
    std::string noteStart;
  };
  // The test directory exists without autoinstall.exe, so the "missing source" row fails at
  // reading that file.
  ASSERT_TRUE(CreateDirectories(root_ / "test"));
  const Row rows[] = {
      {"damaged payload", PeImage() + Pack("setup.exe\n", "MZ") + "cut", 536870914u,
       "failed: the download is damaged"},
      {"damaged pack", PeImage() + Pack("setup.exe\n", "MZ") + Pack("data.sgz\n", "\x1f\x8b\x08\0cut"),
       536870914u, "failed: the download is damaged"},
      {"missing source", PeImage() + Pack("setup.exe\n", "MZ"), 536870913u,
       "failed: the installer's own file cannot be read: " + root_ / "test\\autoinstall.exe: "},
      {"no room", PeImage() + Pack("setup.exe\n", "MZ"), 536870915u,
       "failed: not enough disk space: "},
      {"pack in the way", PeImage() + Pack("setup.exe\n", "MZ") + Pack("blocked\n", "x"), 536870919u,
       "failed: a file cannot be created, written or read: Cannot create file"},
      {"work directory gone", PeImage() + test::EndMarker(), 536870918u,
       "failed: the work directory cannot be entered: "},
      {"setup missing", PeImage() + Pack("readme.txt\n", "hello"), 536870920u,
       "failed: setup.exe is missing: "},
  };
  int row = 0;
  for (const Row& r : rows) {
    NextRun(++row);
    const std::string what = r.what;
    // The volume is set only for the "no room" row. The other rows keep the host's default.
    if (what == "no room") host_.volume = {"C:\\", 10};
    if (what == "pack in the way") {
      ASSERT_TRUE(CreateDirectories(work_ + "\\blocked"));
    }
    if (what == "work directory gone") {
      // Removed so the run finds no work directory to enter.
      ASSERT_TRUE(RemoveEmptyDirectory(work_));
    }
    TRunSettings s = Settings(false, false);
    // debug is set only in the "missing source" row, which makes the driver read the absent test
    // copy.
    s.debug = what == "missing source";
    RunWith(r.installer, s);
    EXPECT_EQ(exitCode_, r.exitCode) << r.what;
    EXPECT_EQ(host_.stops.size(), 1u) << r.what;
    // Only the "setup missing" row may have a start recorded.
    EXPECT_TRUE(host_.started.empty() || what == "setup missing") << r.what;
    const auto failed = std::find_if(host_.notes.begin(), host_.notes.end(),
                                     [](const std::string& n) { return n.rfind("failed: ", 0) == 0; });
    ASSERT_NE(failed, host_.notes.end()) << r.what;
    // Each row's single failure line starts with its own wording. The count below rules out a
    // second failure line.
    EXPECT_EQ(failed->rfind(r.noteStart, 0), 0u) << *failed;
    EXPECT_EQ(std::count_if(host_.notes.begin(), host_.notes.end(),
                            [](const std::string& n) { return n.rfind("failed: ", 0) == 0; }),
              1)
        << r.what;
  }
}

TEST_F(DriverWaitTest, TheLogFollowsTheRunStepByStep) {
  host_.programExit = 3010;
  RunWith(Shipped(), Settings(true, false, {"--wait"}));
  // One line per step, in order, with no failure line and the exit code taken from the host.
  EXPECT_EQ(host_.notes, (std::vector<std::string>{
                             "checking the packs of " + program_,
                             "copying 2 packs into " + work_,
                             "expanding the packs",
                             "starting " + work_ + "\\setup.exe /p 708,-40 \"--wait\"",
                             "setup.exe started; waiting for it to end",
                             "setup.exe ended with exit code 3010",
                             "work directory removed: " + work_,
                         }));
}

TEST_F(DriverWaitTest, ARunThatNeverRanIsNoSuccess) {
  // A driver that is only constructed, never run.
  TInstallDriver driver(host_, Settings(false, false));
  // Before any run, the exit code and outcome report an unexpected error, not success.
  EXPECT_EQ(driver.ExitCode(), 536870924u);
  EXPECT_EQ(driver.Outcome(), TOutcome::UnexpectedError);
}

}  // namespace
}  // namespace kx
