// Watches one process's top-level windows: notes the main window and where
// it stands, and answers each message box once, as the case planned.
#pragma once

#include <windows.h>

#include <set>

#include "tests/e2e/driver_options.h"
#include "tests/e2e/run_report.h"
#include "tests/e2e/screen_reader.h"

namespace e2e {

class BoxWatcher {
 public:
  BoxWatcher(const DriverOptions& options, HANDLE process, DWORD processId, RunReport& report);

  // One look at the windows; answers every box that appeared since.
  void Look();

 private:
  void NoteClass(const std::string& className);
  void NoteMain(HWND window);
  void ProbeMain(HWND window);
  void ReadMain(HWND window);
  void HandleBox(HWND box, const std::string& className);
  void TryToCloseMain(DialogSeen& seen);
  // The first box waits for the case's go-ahead; false when none came.
  bool Hold(const DialogSeen& seen);
  const Answer* NextAnswer(DialogSeen& seen);
  // Waits, bounded, until the box is gone or the process ended.
  bool WaitGone(HWND box) const;
  bool ProcessEnded() const;

  const DriverOptions& options_;
  HANDLE process_;
  DWORD processId_;
  RunReport& report_;
  std::set<HWND> handled_;
  size_t nextAnswer_ = 0;
  DWORD lastProbe_ = 0;
  AccessiblePtr bar_;  // the main window's progress bar, once found
  DWORD lastRead_ = 0;
  bool read_ = false;
  Answer fallback_;  // unplanned boxes: the first button
};

}  // namespace e2e
