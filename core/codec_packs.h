// The pack kinds the dispatch expands, in one table: for gzip, zstd and xz a
// compressed tar archive and a single compressed file, and the plain tar
// ".str" (see the map in core/pack_format.h). The dispatch, the progress
// plan, the space plan, the derived-name check and the builder all read
// this table.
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

struct CodecPackKind {
  const char* extension;  // lower case, with the dot
  const char* codec;      // "gzip", "zstd" or "xz"; null for the plain tar
  bool holdsTar;          // a tar archive inside, extracted after the expansion
  int expansionShare;     // of 100: the expansion's part of such a pack's time
  // Expected time per compressed byte of the whole pack's expansion (and
  // extraction), in hundredths of a copied byte's (core/run_progress.h).
  int64_t expansionCost;
  // The codec's expansion of `source` into `target` within `bounds`; null
  // for the plain tar.
  ExpansionOutcome (*explain)(const std::string& source, const std::string& target,
                              const ExpansionSettings& settings, TProgress* progress,
                              const ExpansionBounds& bounds);
  // The kind's pack decoded straight out of the installer, for the kinds
  // it streams (zstd, xz); null for gzip, which keeps its steps.
  std::unique_ptr<StreamedSource> (*makeSource)(const StreamSpan& span, const ExpansionBounds& bounds,
                                                const DecodeMachine& machine, PipeShape shape,
                                                ExpansionOutcome& failure);
};

// Expands `source`, a pack of `kind`, into `target` within `bounds`, telling
// `progress` how far it has come; raises DamagedData for a damaged stream and
// Error when the machine fails (the target cannot be made whole, no memory).
void ExpandCodecPack(const CodecPackKind& kind, const std::string& source,
                     const std::string& target, TProgress* progress,
                     const ExpansionBounds& bounds);

// The pack name's extension in lower case: from the last dot of the part
// after the last "\" or ":"; empty without a dot.
std::string PackExtension(const std::string& name);

// The compressed kind for a lower-case extension, or nullptr for any other
// pack (the plain tar included).
const CodecPackKind* FindCodecPackKind(const std::string& extension);
// The compressed kind of pack `name`, by its extension, or nullptr.
const CodecPackKind* CodecPackKindOf(const std::string& name);
// Any kind the dispatch expands, the plain tar included, or nullptr for the
// packs that stay as they are.
const CodecPackKind* PackKindOf(const std::string& name);
// Whether pack `name` is decoded straight out of the installer (core/pack_stream.h)
// rather than copied first: a zstd or xz pack without a folder part (one
// with a folder part is copied first as ever, and the copy cannot make it).
bool IsStreamedPack(const std::string& name);
// The kind that holds a tar compressed with `codec`, or nullptr.
const CodecPackKind* FindCodecTarKind(const std::string& codec);

}  // namespace kx
