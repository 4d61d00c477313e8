// Emptying a directory of everything in it, folders included, without ever
// leaving it: a symbolic link, a junction or any other reparse point inside
// is removed itself, never what it points to. For a work directory whose
// content came from a download that turned out damaged.
#pragma once

#include <string>

namespace kx {

// Removes every entry below `directory`, keeping `directory` itself. True
// when it is empty afterwards (an entry the system keeps, a read-only file
// say, stays, and so does its folder).
bool RemoveTreeContents(const std::string& directory);

}  // namespace kx
