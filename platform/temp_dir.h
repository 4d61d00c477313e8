// The per-run work directory under the user's temporary directory.
#pragma once

#include <string>

#include "platform/file_io.h"

namespace kx {

// No temp folder: it cannot be found, or it cannot be made.
class TempFolderUnusable : public Error {
 public:
  using Error::Error;
};

// Makes a new, empty directory in the user's temporary directory whose name
// starts with `prefix`, and returns its full path without a trailing
// delimiter. The directory is used only when this call made it: when
// anything stands at a name, another name is taken, never that one. A temp
// folder that does not exist is made first, with its missing parents.
//
// Raises TempFolderUnusable when there is no temp folder or it cannot be
// made, and Error when no directory can be made in it; the message names the
// folder and gives the system's reason.
std::string CreateFreshTempDirectory(const std::string& prefix);

}  // namespace kx
