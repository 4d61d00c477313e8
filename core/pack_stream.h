// A zstd or xz pack decoded straight out of the installer into what it
// delivers: the files of the tar inside (".szt", ".sxt"), or its one file
// (".szs", ".sxs"). No copy of the pack and no intermediate tar reach the
// disk; the decoding runs on threads of its own beside the writing, which
// stays on the caller's thread with the progress reports.
#pragma once

#include <cstdint>
#include <string>

#include "archive/decode_plan.h"
#include "archive/expansion_bounds.h"
#include "archive/progress.h"
#include "archive/streamed_source.h"
#include "archive/untar.h"

namespace kx {

// This machine's cores and memory, and the thread count kDecodeThreadsVariable
// forces, if it names one.
DecodeMachine ThisMachine();

// Pack `name` (IsStreamedPack) is `span`'s bytes; what it delivers goes
// below `workDir` under the names DispatchPack would give it. Raises as
// DispatchPack does: DamagedData for damaged data (found as late as the
// stream's end: what the pack wrote is then already on disk, and the caller
// removes it), Error when the machine fails. Every thread has ended when it
// returns or raises. `progress` is told the compressed bytes decoded. The tar
// inside is extracted under `rules`; the decoding takes the threads `machine`
// allows.
void StreamPack(const StreamSpan& span, const std::string& workDir, const std::string& name,
                TProgress* progress = nullptr, const ExpansionBounds& bounds = {},
                PipeShape shape = PipeShape(), const TarRules& rules = {},
                const DecodeMachine& machine = ThisMachine());

}  // namespace kx
