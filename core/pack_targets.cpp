/*
 * Works out the file each codec pack's expansion writes, and checks a pack table before dispatch.
 * Each target must pass the shared name check and must not end in a separator. Compared in folded
 * form, it also must not fall on setup.exe, on any pack's name, or on another pack's target.
 * PackTableProblem reports the first failing pack as a sentence. RefuseUnsafeTarget applies only
 * the name and folder checks, and throws instead. LaterPackRules hands a tar's extraction the
 * later packs' names and targets, so it cannot overwrite them.
 */
#include "core/pack_targets.h"

#include "core/codec_packs.h"
#include "core/pack_dispatch.h"
#include "platform/case_fold.h"
#include "platform/file_io.h"
#include "platform/safe_path.h"

namespace kx {

namespace {

constexpr const char* kSetupProgram = "setup.exe";

std::string FoldedComponent(std::string part) {
  while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
  return FoldCase(part);
}

std::string TargetReason(const std::string& target) {
  const std::string reason = UnsafeNameReason(target);
  if (!reason.empty()) return reason;
  // For a kind that holds no tar, a pack named "x/" plus a four-character extension gives the
  // target "x/", which would be a folder.
  if (target.back() == '\\' || target.back() == '/') return "it names a folder";
  return "";
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Which pack's name or target `folded` falls on, other than pack `self`'s own target.
std::string Collision(const std::vector<TExtraPack>& table, size_t self, const std::string& folded) {
  // setup.exe is checked before the table, whatever `self` is.
  if (folded == FoldedName(kSetupProgram)) return "setup.exe";
  for (size_t j = 0; j < table.size(); ++j) {
    if (FoldedName(table[j].Name) == folded) return "the pack " + Quoted(table[j].Name);
    const std::string other = ExpansionTarget(table[j].Name);
    // Only the own target is skipped; pack names are compared for every entry.
    if (j != self && !other.empty() && FoldedName(other) == folded)
      return "the expansion of the pack " + Quoted(table[j].Name);
  }
  return "";
}

}  // namespace

// "a/./b//c." keeps the components a, b and c, each folded, joined by backslashes; "." and empty
// components vanish.
std::string FoldedName(const std::string& name) {
  std::string folded, part;
  const auto flush = [&] {
    if (!part.empty() && part != ".") {
      if (!folded.empty()) folded += '\\';
      folded += FoldedComponent(part);
    }
    part.clear();
  };
  for (char c : name) {
    if (c == '\\' || c == '/')
      flush();
    else
      part += c;
  }
  flush();
  return folded;
}

std::string ExpansionTarget(const std::string& name) {
  const CodecPackKind* kind = FindCodecPackKind(PackExtension(name));
  if (kind == nullptr) return "";
  // Assumes a four-character extension: for a kind that holds a tar, "data.stz" gives "data.tar".
  const std::string b = name.substr(0, name.size() - 4);
  return kind->holdsTar ? b + ".tar" : b;
}

std::string PackTableProblem(const std::vector<TExtraPack>& table) {
  for (size_t i = 0; i < table.size(); ++i) {
    // Packs without a codec kind expand into nothing and are skipped.
    if (CodecPackKindOf(table[i].Name) == nullptr) continue;
    // A pack named only ".sgz" expands into a file without a name.
    const std::string target = ExpansionTarget(table[i].Name);
    const std::string what = "the pack " + Quoted(table[i].Name) + " expands into " + Quoted(target);
    const std::string reason = TargetReason(target);
    if (!reason.empty()) return what + ", which is refused: " + reason;
    const std::string other = Collision(table, i, FoldedName(target));
    // The table is walked in order, and only the first problem found is returned.
    if (!other.empty()) return what + ", which Windows takes for " + other;
  }
  return "";
}

TarRules LaterPackRules(const std::vector<TExtraPack>& table, size_t index) {
  TarRules rules;
  for (size_t j = index + 1; j < table.size(); ++j) {
    const std::string& name = table[j].Name;
    if (!IsExpandedPack(name)) continue;
    // emplace keeps the first description when two later packs yield the same key.
    rules.reserved.emplace(TarNameKey(name), "the pack " + Quoted(name));
    const std::string target = ExpansionTarget(name);
    if (!target.empty())
      rules.reserved.emplace(TarNameKey(target), "what the pack " + Quoted(name) + " expands into");
  }
  return rules;
}

void RefuseUnsafeTarget(const std::string& name) {
  // No collision check here; that needs the whole table.
  if (CodecPackKindOf(name) == nullptr) return;
  const std::string target = ExpansionTarget(name);
  const std::string reason = TargetReason(target);
  if (!reason.empty())
    throw DamagedData("The pack \"" + name + "\" expands into \"" + target + "\", which is refused: " +
                      reason + ".");
}

}  // namespace kx
