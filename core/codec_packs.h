// The compressed pack kinds: for gzip, zstd and xz a compressed tar archive
// and a single compressed file (see the map in core/pack_format.h). The
// dispatch, the derived-name check and the builder's reader all read this
// table.
#pragma once

#include <cstdint>
#include <string>

#include "archive/expansion_bounds.h"
#include "archive/progress.h"

namespace kx {

struct CodecPackKind {
  const char* extension;  // lower case, with the dot
  const char* codec;      // "gzip", "zstd" or "xz"
  bool holdsTar;          // a tar archive inside, extracted after the expansion
  int expansionShare;     // of 100: the expansion's part of such a pack's time
  // Expected time per compressed byte of the whole pack's expansion (and
  // extraction), in hundredths of a copied byte's (core/run_progress.h).
  int64_t expansionCost;
  // Expands `source` into `target` within `bounds`, telling `progress` how
  // far it has come; raises DamagedData for a damaged stream and Error when
  // the machine fails (the target cannot be made whole, no memory).
  void (*expand)(const std::string& source, const std::string& target, TProgress* progress,
                 const ExpansionBounds& bounds);
};

// The kind for a lower-case extension, or nullptr for any other pack.
const CodecPackKind* FindCodecPackKind(const std::string& extension);
// The kind that holds a tar compressed with `codec`, or nullptr.
const CodecPackKind* FindCodecTarKind(const std::string& codec);

}  // namespace kx
