// Expanding one xz file into one plain file: GunzipFile's interface and result
// codes (archive/stream_expand.h), for the ".sxt" and ".sxs" packs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "archive/decode_plan.h"
#include "archive/expansion_bounds.h"
#include "archive/expansion_result.h"
#include "archive/progress.h"
#include "archive/stream_expand.h"
#include "archive/streamed_source.h"

namespace kx {

// Only a whole expansion leaves a target. A stream without an integrity
// check, a damaged or cut stream, and input that is not xz at all give
// kExpandDamaged; a stream needing more than kXzMemoryLimit to decode gives
// kExpandTooLarge.
int32_t UnxzFile(const std::string& source, const std::string& target,
                 const ExpansionSettings& settings = BuildExpansionSettings(),
                 TProgress* progress = nullptr, const ExpansionBounds& bounds = {});

// UnxzFile with the failure's reason (see GunzipFileExplained).
ExpansionOutcome UnxzFileExplained(const std::string& source, const std::string& target,
                                   const ExpansionSettings& settings = BuildExpansionSettings(),
                                   TProgress* progress = nullptr,
                                   const ExpansionBounds& bounds = {});

// UnxzFile for callers that stop at the first failure (see GunzipOrRaise).
void UnxzOrRaise(const std::string& source, const std::string& target,
                 TProgress* progress = nullptr, const ExpansionBounds& bounds = {});

// A xz decoder for a stream read in pieces (archive/decoding_source.h);
// null, with `failure` saying why, when it cannot be made. With a plan of
// more than one thread, the blocks of a stream that records their sizes are
// decoded side by side within the plan's budget (liblzma's threads), the
// rest in turn; a block asking for more than kXzMemoryLimit is refused
// either way.
std::unique_ptr<BlockDecoder> MakeXzDecoder(ExpansionOutcome& failure);
std::unique_ptr<BlockDecoder> MakeXzDecoder(const DecodePlan& plan, ExpansionOutcome& failure);

// Whether a stream's first block, from `size` bytes of its start, is one
// for the threads: it records its sizes and is at most kXzThreadBlockCap.
bool XzBlocksForThreads(const uint8_t* start, size_t size);

// A xz pack decoded straight out of `span` (archive/decoding_source.h): on
// the threads `machine` allows when its first block is one for them, else
// on one, as before; null, with `failure` saying why, when its decoder
// cannot be made.
std::unique_ptr<StreamedSource> MakeXzSource(const StreamSpan& span, const ExpansionBounds& bounds,
                                             const DecodeMachine& machine, PipeShape shape,
                                             ExpansionOutcome& failure);

}  // namespace kx
