// How much room the run needs in the work directory, worked out before the
// first pack is copied, so a disk too small is said at once instead of half
// way through (and a pack that would fill the disk is never started).
//
// The run writes in a fixed order: every pack but the streamed ones is copied
// first; then, pack by pack, a gzip pack's expansion is written and the pack
// deleted, and a tar so made (or a ".str" pack) is extracted and then
// deleted, while a streamed zstd or xz pack (core/pack_stream.h) writes only
// what it delivers. The peak is the largest sum of bytes on disk at any step
// of that order. This is the one place that knows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/pack_table.h"
#include "i18n/build_settings.h"

namespace kx {

struct SpaceNeed {
  int64_t peak = 0;     // bytes of file data at the run's fullest moment
  int64_t margin = 0;   // the file system's own overhead on top
  bool complete = false;  // false: only the copies were known
  int64_t Total() const;
};

// `expanded[i]`: what table entry i's expansion gives (its length for packs
// that are not expanded), all of them known from a version 2 record; empty
// without one, when only the copies count. `delivered[i]`: the bytes of files
// entry i's tar writes, hard-link copies included (version 3); empty
// without it, when a tar is taken to write at most its own bytes.
SpaceNeed PlanSpace(const std::vector<TExtraPack>& table, const std::vector<int64_t>& expanded,
                    const std::vector<int64_t>& delivered = {});

// "12,5 MB": `bytes` in kilo-, mega-, giga- or terabytes of 1024, one
// decimal, in the language's way (a decimal comma but in English, French
// units), rounded up or down.
std::string ReadableSize(int64_t bytes, bool roundUp,
                         std::string_view languageCode = LanguageCode);

}  // namespace kx
