// A file name nobody else holds, for writing a result beside its target
// before it is moved into place.
#pragma once

#include <string>

namespace kx {

// Creates a new, empty file named `base` followed by a few characters and
// returns its name; the call made it, so nothing else stood there. Returns an
// empty string when no such file could be made (the system's reason is then
// in LastErrorText).
std::string CreateUniqueFile(const std::string& base);

}  // namespace kx
