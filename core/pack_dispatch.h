// What becomes of each pack once all of them are in the work directory, by
// the extension of its name. The installer and the builder's "extract
// --expand" both go through here, so the tool shows what the installer does.
#pragma once

#include <string>

#include "archive/expansion_bounds.h"
#include "archive/progress.h"
#include "archive/untar.h"
#include "core/codec_packs.h"  // PackExtension

namespace kx {

// ".stz", ".sgz", ".str" and the zstd and xz kinds (core/codec_packs.h) are
// expanded and removed.
bool IsExpandedPack(const std::string& name);

// Applies the dispatch to pack `name` inside `workDir` (no trailing
// delimiter): ".stz" gzip around a tar, ".sgz" gzip around one file, ".str"
// a tar; ".szt"/".sxt" zstd/xz around a tar, ".szs"/".sxs" zstd/xz around
// one file; any other pack with a directory part is copied to its file-name
// part. A compressed pack is expanded within `bounds` (what the integrity
// record knows of it). Raises DamagedData for damaged compressed or tar
// data, for a tar entry or an expansion target whose name is refused, and
// Error when the machine fails (a file cannot be made, no memory, a path too
// long for the work directory): a half-expanded pack never passes unnoticed.
// `progress` is told how far the whole of the pack's expansion has come. A
// tar is extracted under `rules` (its own name is added here).
void DispatchPack(const std::string& workDir, const std::string& name,
                  TProgress* progress = nullptr, const ExpansionBounds& bounds = {},
                  const TarRules& rules = {});

}  // namespace kx
