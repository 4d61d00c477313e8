// The installation run: packs out of the executable into the work directory,
// the packs that ask for it expanded, the setup program started, and the
// application asked to end. Everything the run needs of its window and of the
// system goes through TInstallHost, so the run itself is plain code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/pack_dispatch.h"
#include "core/pack_record_check.h"
#include "core/pack_table.h"
#include "core/run_outcome.h"
#include "core/run_progress.h"
#include "platform/free_space.h"

namespace kx {

// The system's error when a policy (software restriction, AppLocker)
// forbids the program: ERROR_ACCESS_DISABLED_BY_POLICY.
constexpr uint32_t kErrorAccessDisabledByPolicy = 1260;

// How a start of a program went.
struct TProgramStart {
  bool started = false;
  uint32_t error = 0;  // the system's error code when it did not start
  std::string reason;  // the system's text for it
};

class TInstallHost : public TProgressHost {
 public:
  virtual void SetStatus(const std::string& text) = 0;
  virtual void SetBusy(bool busy) = 0;
  // The window's left and top edges on the screen.
  virtual void WindowOrigin(int& left, int& top) = 0;
  // The message box with the stop icon and one button (flags 16).
  virtual void ShowStop(const std::string& caption, const std::string& text) = 0;
  virtual void Terminate() = 0;
  // The shell's "open" with SW_SHOWNORMAL. With `keep`, the host keeps the
  // started process for WaitForProgram.
  virtual TProgramStart StartProgram(const std::string& path, const std::string& parameters,
                                     const std::string& directory, bool keep) = 0;
  // Waits, the window answering all along, until the process kept by
  // StartProgram ends; false when there is none or its exit code cannot be read.
  virtual bool WaitForProgram(uint32_t& exitCode) = 0;
  // One line for the run's log: a step, or an outcome in words.
  virtual void Note(const std::string& line) = 0;
  // The volume that holds the work directory and the room left on it.
  virtual VolumeSpace WorkVolume(const std::string& workDir) { return FreeSpaceOf(workDir); }
};

struct TRunSettings {
  std::string programPath;             // the running executable, full path
  std::vector<std::string> arguments;  // the program's arguments 1..n
  std::string workDir;                 // full path, no trailing delimiter
  bool debug = false;                  // read "test\autoinstall.exe" instead
  bool wait = false;                   // wait for setup.exe and take its exit code
  bool noDelete = false;               // keep the work directory, also after a wait
};

enum class TExtractResult {
  PacksInPlace,    // every pack copied (a streamed one checked in place)
  PayloadDamaged,  // the caller reports the damaged archive
  RunEnded,        // reported and ended here already
};

class TInstallDriver {
 public:
  TInstallDriver(TInstallHost& host, TRunSettings settings);

  // The whole run; only the first call does anything. Ends with a
  // termination request on every path and lets no error out.
  void goSetup();

  // How the run ended, and the program's exit code for it: setup.exe's own
  // after a wait. Until the run has ended, an unexpected error.
  TOutcome Outcome() const { return outcome_; }
  uint32_t ExitCode() const { return exitCode_; }

 private:
  // The run; an error raised on the way is reported here.
  void RunAndReport();
  void Run();
  // Copies every pack but the streamed ones into the work directory.
  TExtractResult ExtractPacks();
  std::string SourceFile() const;
  // Feeds a streamed pack's bytes to its checksum `sum` (none without a record).
  void SumStreamedPack(const TExtraPack& entry, File& file, const CopyObserver& sum);
  // Whether the volume has room for the run; says so and ends it when not.
  bool RoomForTheRun(const TPackRecordCheck& record);
  void RemoveWorkDirectory();
  // A failed run leaves no empty work directory behind.
  void RemoveWorkDirectoryIfEmpty();
  // After a waited run: everything goes that no process still holds.
  void RemoveWorkDirectoryAfterWait();
  // The end of the run: setup.exe started, or waited for.
  void StartSetup();
  void WaitForSetup();
  // The report of a start that failed: missing, refused by policy, or not startable.
  void FailStart(const std::string& setup, const TProgramStart& start);
  // The host's log line; a line that cannot be written is passed over.
  void Note(const std::string& line);
  // The host's stop box; a box that cannot be shown is passed over.
  void ShowStop(const std::string& caption, const std::string& text);
  // Ends the run with `outcome`: the log's line (`detail` after the words),
  // then the box with `caption` and `text`.
  void Fail(TOutcome outcome, std::string_view caption, const std::string& text,
            const std::string& detail = std::string());
  void Ended(TOutcome outcome, uint32_t exitCode);
  // The damaged-archive report: the user is told to download again.
  void FailDamaged(const std::string& detail = std::string());

  TInstallHost& host_;
  TRunSettings settings_;
  PackScan scan_;
  std::vector<ExpansionBounds> bounds_;  // per table entry, from the record
  std::vector<TarRules> tarRules_;       // per table entry: later packs, the record's figure
  TRunProgress progress_;
  bool started_ = false;
  bool recorded_ = false;  // the payload carried an integrity record
  bool failed_ = false;    // a report of a failure was shown
  bool streamed_ = false;  // a streamed pack began writing its files
  TOutcome outcome_ = TOutcome::UnexpectedError;
  uint32_t exitCode_ = ExitCodeOf(TOutcome::UnexpectedError);
};

// Deletes every plain file directly inside `directory` (not hidden, system,
// or read-only ones that refuse); subdirectories stay.
void ClearWorkDirectory(const std::string& directory);
// The report of a volume too small: `needed` and `free` bytes on `root`.
std::string SpaceShortText(const std::string& root, int64_t needed, int64_t free);
// "/p left,top" and each argument as a blank and the argument in quotes.
std::string SetupParameters(int left, int top, const std::vector<std::string>& arguments);

}  // namespace kx
