// The builder's side of the integrity record: the record pack for an
// installer written without one, computed by reading that installer the way
// its stub does, and the per-pack reading that verify shares.
#pragma once

#include <string>

#include "core/pack_table.h"
#include "platform/file_io.h"

namespace kx::tools {

// The whole record pack (start marker, separator, name line, record text,
// end marker) for the packs of the installer at `path`.
std::string RecordPackFor(const std::string& path);

// Reads pack `p` from `file` in blocks and hands each to `observer`.
void ReadPackBlocks(File& file, const TExtraPack& p, const CopyObserver& observer);

}  // namespace kx::tools
