// How a run ends, and the exit code each ending gives whoever started the
// installer (a deployment tool, a script's "start /wait", a package manager).
//
// The installer's own failures take codes with bit 29 set (0x20000000 and
// up). Windows documents that bit as reserved for application-defined error
// codes: no system error code has it, and the codes setup programs return are
// system codes (1602, 1603, 1618, 1641, 3010, ...), small numbers of their own
// (1 to 10) or HRESULTs and crash statuses with bit 31 set. So a caller can
// tell the installer's failures from anything setup.exe returns, which with
// "--wait" becomes the installer's own exit code, unchanged.
#pragma once

#include <cstdint>
#include <string_view>

namespace kx {

enum class TOutcome {
  SetupStarted,          // setup.exe started and left to run: 0
  SetupEnded,            // "--wait": setup.exe ended; its own exit code
  SourceUnreadable,      // the installer's own file (or the debug copy) cannot be read
  DownloadDamaged,       // the payload or a pack is not as built
  DiskSpaceShort,        // the temp folder's volume is too small for the run
  TempFolderUnusable,    // no temp folder: it cannot be found or made
  WorkDirNotMade,        // no new folder can be made in the temp folder
  WorkDirNotEntered,     // the work directory cannot be made current
  WriteFailed,           // a file cannot be created or written (a full disk, say)
  SetupMissing,          // no setup.exe in the work directory
  SetupNotStartable,     // setup.exe is there but does not start
  SetupBlockedByPolicy,  // a system policy refused the start (error 1260)
  SetupNotAwaited,       // "--wait": setup.exe started, but its end or code cannot be had
  UnexpectedError,       // anything else: the general error report
  WorkFolderUnusable,    // "--workdir": the folder named cannot be made, or nothing made in it
};

// The exit code of an outcome; SetupEnded has none of its own (0 here).
uint32_t ExitCodeOf(TOutcome outcome);

// The outcome in a few words, for the log: "the download is damaged".
std::string_view OutcomeWords(TOutcome outcome);

}  // namespace kx
