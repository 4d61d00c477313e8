// A window for the installation run that records what the run asks of it
// and of the system, and a fixture that runs the driver with it, for the
// driver's tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/install_driver.h"
#include "i18n/lang_msg.h"
#include "platform/file_io.h"
#include "tests/support/test_support.h"

namespace kx::test {

// Records what the run asks of its window and of the system, in order.
class FakeHost : public TInstallHost {
 public:
  void SetStatus(const std::string& text) override {
    statuses.push_back(text);
    events.push_back("status " + text);
  }
  void SetProgressRange(int32_t maximum) override { progressMax = maximum; }
  void SetProgressPosition(int32_t position) override {
    positions.push_back(position);
    events.push_back("bar " + std::to_string(position));
  }
  void ProcessMessages() override {
    ++yields;
    events.push_back("messages");
    if (onMessages) onMessages();
  }
  void SetBusy(bool busy) override { busyChanges.push_back(busy); }
  void WindowOrigin(int& left, int& top) override {
    left = 708;
    top = -40;
  }
  void ShowStop(const std::string& caption, const std::string& text) override {
    stops.push_back(caption + " | " + text);
    if (boxesFail) throw Error("Cannot create the window.");
  }
  void Terminate() override {
    ++terminations;
    events.push_back("terminate");
  }
  // A start the system refuses with `startError` when it is set; else the
  // program starts when it is there, as the shell would.
  TProgramStart StartProgram(const std::string& path, const std::string& parameters,
                             const std::string& directory, bool keep) override {
    started.push_back(path + " | " + parameters + " | " + directory);
    events.push_back(keep ? "start and keep" : "start");
    if (startFails) throw Error("Cannot start.");
    if (startError != 0) return {false, startError, startReason};
    if (!FileExists(path)) return {false, 2, "The system cannot find the file specified."};
    kept = keep;
    return {true, 0, ""};
  }
  // The kept program's end: `programExit`, after `whileWaiting` ran (as
  // setup.exe would, on the files beside it).
  bool WaitForProgram(uint32_t& exitCode) override {
    events.push_back("wait");
    if (!kept) return false;
    if (whileWaiting) whileWaiting();
    if (waitFails) return false;
    exitCode = programExit;
    return true;
  }
  void Note(const std::string& line) override {
    notes.push_back(line);
    events.push_back("note " + line);
  }
  uint32_t Milliseconds() override { return clock += tick; }
  // Noted with what the work directory held when it was asked.
  VolumeSpace WorkVolume(const std::string& workDir) override {
    volumeAskedFor.push_back(workDir + " holding " + std::to_string(ListDirectory(workDir).size()));
    if (diskBytes > 0) return {volume.root, diskBytes - BytesBelow(workDir)};
    return volume;
  }
  static int64_t BytesBelow(const std::string& dir) {
    int64_t bytes = 0;
    for (const DirEntry& e : ListDirectory(dir)) {
      const std::string path = dir + "\\" + e.name;
      if (e.isDirectory) {
        bytes += BytesBelow(path);
      } else {
        File f = File::OpenRead(path);
        bytes += f.Size();
      }
    }
    return bytes;
  }

  std::vector<std::string> statuses, stops, started, events, notes;
  std::vector<int32_t> positions;
  std::vector<bool> busyChanges;
  int32_t progressMax = -1;
  int yields = 0, terminations = 0;
  uint32_t clock = 0, tick = 10;
  bool boxesFail = false, startFails = false;
  uint32_t startError = 0;
  std::string startReason;
  bool kept = false, waitFails = false;
  uint32_t programExit = 0;
  std::function<void()> whileWaiting;
  // Room enough for any test's run unless a test says otherwise.
  VolumeSpace volume{"C:\\", int64_t{1} << 50};
  // A disk of this many bytes that only the work directory uses; 0: `volume`.
  int64_t diskBytes = 0;
  std::vector<std::string> volumeAskedFor;
  std::function<void()> onMessages;  // runs inside every round of messages
};

// A scratch root with the program and its work directory, and one run.
class DriverRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateDirectories(work_)); }

  // `nested` runs inside each round of messages, with the run's driver.
  void Run(const std::string& installer, std::vector<std::string> args = {}, bool debug = false,
           std::function<void(TInstallDriver&)> nested = {}) {
    TRunSettings s{program_, std::move(args), work_, debug};
    RunWith(installer, std::move(s), std::move(nested));
  }

  // A run with every setting the test's own ("--wait", "--nodelete").
  void RunWith(const std::string& installer, TRunSettings s,
               std::function<void(TInstallDriver&)> nested = {}) {
    WriteWholeFile(program_, installer);
    TInstallDriver driver(host_, s);
    if (nested) host_.onMessages = [&] { nested(driver); };
    driver.goSetup();
    driver.goSetup();  // activation again: no second run
    host_.onMessages = nullptr;
    outcome_ = driver.Outcome();
    exitCode_ = driver.ExitCode();
  }

  std::string DamagedReport() const {
    return GetLangMsg(G_Lang_Attenzione) + " | " + GetLangMsg(G_Lang_ArchivioDanneggiato) +
           "\r\n\r\n" + GetLangMsg(G_Lang_RiscaricaTutto2);
  }

  ScratchDir root_;
  std::string program_ = root_ / "KX6Setup.exe";
  std::string work_ = root_ / "KX1F3.tmp";
  FakeHost host_;
  TOutcome outcome_ = TOutcome::UnexpectedError;
  uint32_t exitCode_ = 0;
};

}  // namespace kx::test
