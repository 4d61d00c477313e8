// What every expansion (gzip, zstd, xz) does the same way: its reports and
// its ending.
#pragma once

#include <string>

#include "archive/gunzip.h"
#include "platform/new_file.h"

namespace kx {

// Tells `settings.report` of a failure, where the settings ask for reports.
void SayFailure(const GunzipSettings& settings, const std::string& text);

// Ends an expansion whose source is closed: deletes the source when the
// settings say so, and keeps the target only after a whole expansion (the
// guard deletes it otherwise). A target that cannot be closed ends the
// process with exit code 1.
GunzipOutcome EndExpansion(NewFile& out, const GunzipOutcome& outcome,
                           const GunzipSettings& settings, const std::string& source,
                           const std::string& target);

}  // namespace kx
