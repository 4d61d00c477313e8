// The builder's side of the integrity record: the record pack for an
// installer written without one, computed by reading that installer the way
// its stub does, and the per-pack reading that verify shares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/expansion_bounds.h"
#include "core/pack_table.h"
#include "platform/file_io.h"

namespace kx::tools {

// What the builder knows of a pack beyond its bytes.
struct PackFacts {
  // Exactly one gzip member, its header within the pack's first 64 bytes,
  // ending at the pack's last byte: its line may sum the two ends alone and
  // leave the middle to the member's own CRC-32.
  bool oneGzipMember = false;
  // What a compressed pack expands to (from its trial, or the tar the
  // builder wrote); the other packs' lengths are their own.
  int64_t expanded = kUnknownLength;
  // What a tar pack's extraction writes, hard-link copies included (from
  // the tar the builder wrote, or the trial's walk of one given).
  int64_t delivered = 0;
};

// The whole record pack (start marker, separator, name line, record text,
// end marker) for the packs of the installer at `path`, `facts[i]` for its
// pack i.
std::string RecordPackFor(const std::string& path, const std::vector<PackFacts>& facts);

// Whether the gzip data at `path` starts with a member header that ends
// within its first `limit` bytes.
bool GzipHeaderWithin(const std::string& path, int64_t limit);

// Reads pack `p` from `file` in blocks and hands each to `observer`.
void ReadPackBlocks(File& file, const TExtraPack& p, const CopyObserver& observer);

}  // namespace kx::tools
