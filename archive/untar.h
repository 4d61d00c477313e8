// Extracting a tar archive into the directory that holds it.
#pragma once

#include <string>

#include "archive/progress.h"

namespace kx {

// Extracts every entry below the archive's directory (the path up to its last
// "\"). Entries whose names would land outside it are skipped; their count is
// returned. Raises Error when the archive cannot be opened, a file cannot be
// created or written, or an entry's data runs past the end of the archive.
// `progress` is told the archive position of its size.
int UntarFile(const std::string& archivePath, TProgress* progress = nullptr);

// An entry's name as it is extracted: "/" becomes "\", ":" is dropped.
std::string TarRelativePath(const std::string& entryName);

}  // namespace kx
