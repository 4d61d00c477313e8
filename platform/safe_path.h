// Which names may become files inside the work directory.
//
// Pack names and tar entry names come from a downloaded file, so they are
// hostile until proven otherwise. A name passes only when, joined below a
// directory, it can name nothing but a file or directory inside it on Windows:
// no absolute or drive paths, no "..", no alias that Windows would fold onto
// another name (trailing dots or blanks, device names), no control bytes.
#pragma once

#include <string>

namespace kx {

// The longest full path the installer creates (MAX_PATH less the terminator).
constexpr size_t kMaxPathLength = 259;

// True when `relative` (delimiters "\" or "/") stays below its directory.
// "." components are allowed; an empty last component marks a directory.
bool IsSafeRelativeName(const std::string& relative);

// True when `base` + "\" + `relative` is safe and no longer than kMaxPathLength.
bool IsSafeJoin(const std::string& base, const std::string& relative);

}  // namespace kx
