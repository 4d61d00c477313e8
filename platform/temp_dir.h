// The per-run work directory: under the user's temporary directory, or
// below a folder the caller names.
#pragma once

#include <string>
#include <utility>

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

// A folder named to work in that cannot be made, or in which no directory
// can be made. The message names the folder with the system's reason;
// Reason() is the system's reason alone.
class WorkFolderUnusable : public Error {
 public:
  WorkFolderUnusable(const std::string& message, std::string reason)
      : Error(message), reason_(std::move(reason)) {}
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

// As CreateFreshTempDirectory, in `folder` (a full path; made first when
// missing, with its missing parents) instead of the temp folder. The folder
// may be one that others write to, so the new directory is the user's alone
// (with the system and administrators on Windows). Raises WorkFolderUnusable.
std::string CreateFreshDirectoryIn(const std::string& folder, const std::string& prefix);

}  // namespace kx
