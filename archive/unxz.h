// Expanding one xz file into one plain file: GunzipFile's interface and result
// codes (archive/stream_expand.h), for the ".sxt" and ".sxs" packs.
#pragma once

#include <cstdint>
#include <string>

#include "archive/gunzip.h"
#include "archive/stream_expand.h"

namespace kx {

// Only a whole expansion leaves a target. A stream without an integrity
// check, a damaged or cut stream, and input that is not xz at all give
// kGunzipDamaged; a stream needing more than kXzMemoryLimit to decode gives
// kExpandTooLarge.
int32_t UnxzFile(const std::string& source, const std::string& target,
                 const GunzipSettings& settings = BuildGunzipSettings(),
                 TProgress* progress = nullptr, const ExpansionBounds& bounds = {});

// UnxzFile with the failure's reason (see GunzipFileExplained).
GunzipOutcome UnxzFileExplained(const std::string& source, const std::string& target,
                               const GunzipSettings& settings = BuildGunzipSettings(),
                               TProgress* progress = nullptr, const ExpansionBounds& bounds = {});

// UnxzFile for callers that stop at the first failure (see GunzipOrRaise).
void UnxzOrRaise(const std::string& source, const std::string& target,
                 TProgress* progress = nullptr, const ExpansionBounds& bounds = {});

}  // namespace kx
