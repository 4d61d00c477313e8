// Extracting a tar archive into the directory that holds it.
#pragma once

#include <string>

#include "archive/progress.h"

namespace kx {

// Extracts every entry below the archive's directory (the path up to its last
// "\"). Raises DamagedData when an entry's name would land outside it or
// alias another name (an archive that holds one is hostile or broken, and
// what it would have delivered is incomplete) or an entry's data runs past
// the end of the archive, and Error when the archive cannot be opened or a
// file cannot be created or written. `progress` is told the archive position
// of its size.
void UntarFile(const std::string& archivePath, TProgress* progress = nullptr);

// Why the entry named `entryName` may not be extracted below `base`; empty
// when it may. Checked on the rewritten name: dropping ":" turns ".:./x"
// into "../x".
std::string RefusedEntryReason(const std::string& base, const std::string& entryName);

// An entry's name as it is extracted: "/" becomes "\", ":" is dropped.
std::string TarRelativePath(const std::string& entryName);

}  // namespace kx
