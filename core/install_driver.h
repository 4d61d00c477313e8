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
#include "core/run_progress.h"
#include "platform/free_space.h"

namespace kx {

class TInstallHost : public TProgressHost {
 public:
  virtual void SetStatus(const std::string& text) = 0;
  virtual void SetBusy(bool busy) = 0;
  // The window's left and top edges on the screen.
  virtual void WindowOrigin(int& left, int& top) = 0;
  // The message box with the stop icon and one button (flags 16).
  virtual void ShowStop(const std::string& caption, const std::string& text) = 0;
  virtual void Terminate() = 0;
  // ShellExecuteA "open" with SW_SHOWNORMAL; false for a result of 32 or less.
  virtual bool StartProgram(const std::string& path, const std::string& parameters,
                            const std::string& directory) = 0;
  // The volume that holds the work directory and the room left on it.
  virtual VolumeSpace WorkVolume(const std::string& workDir) { return FreeSpaceOf(workDir); }
};

struct TRunSettings {
  std::string programPath;             // the running executable, full path
  std::vector<std::string> arguments;  // the program's arguments 1..n
  std::string workDir;                 // full path, no trailing delimiter
  bool debug = false;                  // read "test\autoinstall.exe" instead
};

enum class TExtractResult {
  PacksInPlace,    // every pack copied
  PayloadDamaged,  // the caller reports the damaged archive
  RunEnded,        // reported and ended here already
};

class TInstallDriver {
 public:
  TInstallDriver(TInstallHost& host, TRunSettings settings);

  // The whole run; only the first call does anything. Ends with a
  // termination request on every path and lets no error out.
  void goSetup();

 private:
  // The run; an error raised on the way is reported here.
  void RunAndReport();
  void Run();
  // Copies every pack into the work directory.
  TExtractResult ExtractPacks();
  std::string SourceFile() const;
  // Whether the volume has room for the run; says so and ends it when not.
  bool RoomForTheRun(const TPackRecordCheck& record);
  void RemoveWorkDirectory();
  // A failed run leaves no empty work directory behind.
  void RemoveWorkDirectoryIfEmpty();
  // The host's stop box; a box that cannot be shown is passed over.
  void ShowStop(const std::string& caption, const std::string& text);
  void Fail(std::string_view caption, const std::string& text);
  // The damaged-archive report: the user is told to download again.
  void FailDamaged();

  TInstallHost& host_;
  TRunSettings settings_;
  PackScan scan_;
  std::vector<ExpansionBounds> bounds_;  // per table entry, from the record
  TRunProgress progress_;
  bool started_ = false;
  bool recorded_ = false;  // the payload carried an integrity record
  bool failed_ = false;    // a report of a failure was shown
};

// Deletes every plain file directly inside `directory` (not hidden, system,
// or read-only ones that refuse); subdirectories stay.
void ClearWorkDirectory(const std::string& directory);
// The report of a volume too small: `needed` and `free` bytes on `root`.
std::string SpaceShortText(const std::string& root, int64_t needed, int64_t free);
// "/p left,top" and each argument as a blank and the argument in quotes.
std::string SetupParameters(int left, int top, const std::vector<std::string>& arguments);

}  // namespace kx
