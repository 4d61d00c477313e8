// The per-run work directory under the user's temporary directory.
#pragma once

#include <string>

namespace kx {

// Makes a new, empty directory in the user's temporary directory whose name
// starts with `prefix`, and returns its full path without a trailing
// delimiter. On Windows the name comes from GetTempFileNameA (which reserves
// it as a file; the file is deleted and the directory made in its place).
// The directory is used only when this call made it: when anything stands at
// that name by then, the call fails rather than hand out someone else's
// directory.
//
// Raises Error with the system's text when no temporary name can be had;
// returns an empty string when the name was had but the directory could not
// be made there.
std::string CreateFreshTempDirectory(const std::string& prefix);

}  // namespace kx
