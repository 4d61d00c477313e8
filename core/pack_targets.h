// The files a pack's dispatch writes under names derived from its own, and
// whether a whole table can be dispatched without one pack's file landing on
// another's. The derived names come from the download as much as the pack
// names do, so they pass the same name check; and Windows folds case,
// trailing dots and blanks, so "Setup.EXE" and "setup.exe." are setup.exe.
#pragma once

#include <string>
#include <vector>

#include "archive/untar.h"
#include "core/pack_table.h"

namespace kx {

// The file the expansion of pack `name` writes, relative to the work
// directory: B.tar for the kinds that hold a tar, B for the others (B: the
// name less its last four characters); empty for the packs that stay as
// they are, and for a pack named only by its extension.
std::string ExpansionTarget(const std::string& name);

// Why the table cannot be dispatched as it stands; empty when it can. A pack
// whose expansion target is an unsafe name, names a folder, or falls on
// setup.exe, on another pack or on another pack's target is refused.
std::string PackTableProblem(const std::vector<TExtraPack>& table);

// Raises DamagedData when the expansion target of pack `name` is a name that
// may not be written.
void RefuseUnsafeTarget(const std::string& name);

// The name as Windows compares it: "." components and empty ones dropped,
// trailing dots and blanks of each component dropped, letters folded as NTFS
// folds them (platform/case_fold.h), "\" between components.
std::string FoldedName(const std::string& name);

// What the tar of table entry `index` (if it holds one) may not write: the
// names of the packs after it that are still to be expanded, and what they
// expand into. An entry there would replace a pack before its turn, and the
// pack would then deliver what the entry held.
TarRules LaterPackRules(const std::vector<TExtraPack>& table, size_t index);

}  // namespace kx
