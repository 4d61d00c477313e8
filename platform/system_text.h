// The system's own words for failures the program finds itself, where no
// call has set the last error: they read as any other report of the system.
#pragma once

#include <string>

namespace kx {

// "Not enough memory ..." (ERROR_NOT_ENOUGH_MEMORY; ENOMEM).
std::string OutOfMemoryText();
// "The filename or extension is too long." (ERROR_FILENAME_EXCED_RANGE; ENAMETOOLONG).
std::string PathTooLongText();

}  // namespace kx
