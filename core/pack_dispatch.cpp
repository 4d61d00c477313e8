/*
 * Chooses by a pack's extension what becomes of it once it is in the work directory. A codec kind
 * is expanded, its tar extracted if it holds one, and each consumed file removed; ".str" is
 * untarred and removed. Any other pack whose name has a directory part is copied to its file-name
 * part.
 */
#include "core/pack_dispatch.h"

#include "archive/untar.h"
#include "core/codec_packs.h"
#include "core/pack_targets.h"
#include "core/remove_in_steps.h"
#include "platform/file_io.h"

namespace kx {

namespace {

// Cuts after the last backslash or colon, so "sub\a.bin" gives "a.bin"; a name with neither comes
// back whole.
std::string FileNamePart(const std::string& name) {
  const size_t cut = name.find_last_of("\\:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// A compressed pack: expanded, and a tar inside extracted, each telling its
// share of the pack's step. Consumed files are cut in steps only where
// somebody watches the progress.
void DispatchCompressedPack(const CodecPackKind& kind, const std::string& w, const std::string& n,
                            const std::string& b, TProgress* progress,
                            const ExpansionBounds& bounds, const TarRules& rules) {
  const std::string target = w + "\\" + b + (kind.holdsTar ? ".tar" : "");
  // Expansion reports the first expansionShare of the pack's 100 steps and extraction the rest.
  TProgressPart expansion(progress, 0, kind.expansionShare, 100);
  TProgressPart extraction(progress, kind.expansionShare, 100, 100);
  ExpandCodecPack(kind, w + "\\" + n, target, &expansion, bounds);
  RemoveFileInSteps(w + "\\" + n, progress ? &expansion : nullptr);
  if (!kind.holdsTar) return;
  UntarFile(target, &extraction, rules);
  RemoveFileInSteps(target, progress ? &extraction : nullptr);
}

}  // namespace

bool IsExpandedPack(const std::string& name) {
  const std::string ext = PackExtension(name);
  return ext == ".str" || FindCodecPackKind(ext) != nullptr;
}

void DispatchPack(const std::string& workDir, const std::string& name, TProgress* progress,
                  const ExpansionBounds& bounds, const TarRules& rules) {
  // The name is refused before any path is built from it.
  RefuseUnsafeTarget(name);
  const std::string& w = workDir;
  const std::string& n = name;
  // Drops the 4-character extension: "data.stz" gives "data"; a shorter name gives an empty base.
  const std::string b = n.size() >= 4 ? n.substr(0, n.size() - 4) : std::string();
  const std::string ext = PackExtension(n);
  if (const CodecPackKind* kind = FindCodecPackKind(ext)) {
    DispatchCompressedPack(*kind, w, n, b, progress, bounds, rules);
  } else if (ext == ".str") {
    UntarFile(w + "\\" + n, progress, rules);
    RemoveFileInSteps(w + "\\" + n, progress);
  } else if (FileNamePart(n) != n) {
    CopyFileReplacing(w + "\\" + n, w + "\\" + FileNamePart(n));
  }
}

}  // namespace kx
