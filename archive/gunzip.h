// Expanding one gzip file into one plain file, through zlib's inflate. The
// source is read through the platform's file layer (no path reaches zlib),
// which also tells exactly how much of it has been consumed.
#pragma once

#include <cstdint>
#include <string>

#include "archive/expansion_bounds.h"
#include "archive/expansion_result.h"
#include "archive/progress.h"

namespace kx {

constexpr int32_t kGunzipBufferSize = 16384;

// Only a whole expansion leaves a target: a damaged or truncated stream, or a
// target that cannot be written whole, gives its code and no file. Without
// `bounds.whole`, as zlib's gz reader does: a file that is not gzip is copied
// through unchanged, members back to back are all expanded, and bytes after a
// member that do not start another are ignored; with it, each of the first
// and the last is damaged data. A target that cannot be closed ends the
// process with exit code 1. `progress` is told the compressed bytes consumed
// of the source's size.
int32_t GunzipFile(const std::string& source, const std::string& target,
                   const ExpansionSettings& settings = BuildExpansionSettings(),
                   TProgress* progress = nullptr, const ExpansionBounds& bounds = {});
// GunzipFile with the failure's reason.
ExpansionOutcome GunzipFileExplained(const std::string& source, const std::string& target,
                                     const ExpansionSettings& settings = BuildExpansionSettings(),
                                     TProgress* progress = nullptr,
                                     const ExpansionBounds& bounds = {});

// GunzipFile for callers that stop at the first failure: raises DamagedData
// for a damaged stream and Error when the target was not made whole.
void GunzipOrRaise(const std::string& source, const std::string& target,
                   TProgress* progress = nullptr, const ExpansionBounds& bounds = {});

}  // namespace kx
