// Expanding one zstd file into one plain file: GunzipFile's interface and
// result codes (archive/stream_expand.h), for the ".szt" and ".szs" packs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "archive/expansion_bounds.h"
#include "archive/expansion_result.h"
#include "archive/progress.h"
#include "archive/stream_expand.h"

namespace kx {

// Only a whole expansion leaves a target. A frame without its content
// checksum, a damaged or cut frame, and input that is not zstd at all give
// kExpandDamaged; a frame whose window is above kZstdWindowLogCap gives
// kExpandTooLarge.
int32_t UnzstdFile(const std::string& source, const std::string& target,
                   const ExpansionSettings& settings = BuildExpansionSettings(),
                   TProgress* progress = nullptr, const ExpansionBounds& bounds = {});

// UnzstdFile with the failure's reason (see GunzipFileExplained).
ExpansionOutcome UnzstdFileExplained(const std::string& source, const std::string& target,
                                     const ExpansionSettings& settings = BuildExpansionSettings(),
                                     TProgress* progress = nullptr,
                                     const ExpansionBounds& bounds = {});

// UnzstdFile for callers that stop at the first failure (see GunzipOrRaise).
void UnzstdOrRaise(const std::string& source, const std::string& target,
                   TProgress* progress = nullptr, const ExpansionBounds& bounds = {});

// A zstd decoder for a stream read in pieces (archive/decoding_source.h);
// null, with `failure` saying why, when it cannot be made.
std::unique_ptr<BlockDecoder> MakeZstdDecoder(ExpansionOutcome& failure);

}  // namespace kx
