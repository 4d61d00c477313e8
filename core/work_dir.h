// The run's work directory, made at start-up: a new directory in the user's
// temp folder, or below the folder "--workdir=DIR" names (where a policy
// forbids programs in the temp folder, say). A failure is reported here,
// to the log and in the stop box, and there is then no run.
#pragma once

#include <string>

#include "core/install_driver.h"
#include "core/run_outcome.h"

namespace kx {

struct TWorkDirectory {
  std::string path;  // full, without a trailing delimiter; empty when none was made
  TOutcome failure = TOutcome::UnexpectedError;  // why there is none
};

// `workFolder`: the "--workdir" folder as given (empty: the temp folder); a
// relative one is taken from the current directory, the one the program was
// started in. The host's Note and ShowStop carry the log's lines and the box.
TWorkDirectory MakeWorkDirectory(TInstallHost& host, const std::string& workFolder);

}  // namespace kx
