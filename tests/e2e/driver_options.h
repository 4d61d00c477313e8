// The driver's command line:
//   kx_e2e_driver [--timeout SECONDS] [--env NAME=VALUE]... [--answer A]...
//                 [--close-main] [--activate-main] [--hold-first-box SIGNAL]
//                 [--probe-main] [--read-accessible] [--cwd DIRECTORY] [--report FILE]
//                 -- INSTALLER [ARGUMENTS...]
// Everything after " -- " is the installer's command line, taken verbatim
// from the driver's own, so the quoting a case chose reaches the installer.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/answer.h"

namespace e2e {

struct DriverOptions {
  unsigned timeoutMs = 60000;
  std::vector<std::string> environment;  // NAME=VALUE, set for the installer
  std::vector<Answer> answers;           // one per box, in order of appearance
  bool closeMain = false;                // WM_CLOSE to the main window when it shows
                                         // and at every box
  bool activateMain = false;             // WM_ACTIVATE to the main window at every
                                         // look while it shows: the run must not
                                         // start again from inside itself
  // Before answering the first box: write its text to SIGNAL.box, then wait
  // (bounded) for SIGNAL.go, so a case can change the machine while the
  // installer stands still.
  std::string holdSignal;
  // Asks the main window, while it shows, whether it answers (WM_NULL with
  // a timeout, every kProbeEveryMs), and counts the probes it left unanswered.
  bool probeMain = false;
  // Reads the main window and every box as a screen reader does (their
  // accessible objects): the main window's texts now and then and its
  // progress bar's value at every look, each box once before its answer.
  bool readAccessible = false;
  std::string currentDirectory;  // the installer's; empty: the driver's own
  std::string reportPath;
  std::string commandLine;
};

// false with `error` set on a bad command line.
bool ParseDriverOptions(int argc, char** argv, const char* rawCommandLine, DriverOptions& options,
                        std::string& error);

}  // namespace e2e
