#include "tools/setup_verdict.h"

#include "archive/untar.h"
#include "core/pack_targets.h"

namespace kx::tools {

namespace {

const std::string kSetupFolded = FoldedName("setup.exe");

// What stands at setup.exe in the work directory.
struct SetupState {
  enum { kNothing, kFile, kFolder, kBroken } what = kNothing;
  int64_t size = 0;
  std::string from;
  std::string why;  // kBroken: the run ends in an error there
};

// A tar entry lands on setup.exe itself, or makes a folder of that name on
// its way to a file below.
void ApplyEntry(SetupState& s, const std::string& pack, const TarItem& item) {
  const std::string folded = FoldedName(TarRelativePath(item.name));
  const bool directoryEntry = !item.name.empty() && item.name.back() == '/';
  if (folded == kSetupFolded) {
    if (directoryEntry) {
      if (s.what == SetupState::kNothing) s = {SetupState::kFolder, 0, pack, ""};
      return;
    }
    if (s.what == SetupState::kFolder) {
      s = {SetupState::kBroken, 0, pack,
           "the entry \"" + item.name + "\" of " + pack +
               " cannot be written where a folder setup.exe stands"};
      return;
    }
    s = {SetupState::kFile, item.dataSize, pack, ""};
    return;
  }
  if (folded.rfind(kSetupFolded + "\\", 0) == 0 && s.what == SetupState::kNothing)
    s = {SetupState::kFolder, 0, pack, ""};
}

}  // namespace

SetupVerdict JudgeSetup(const std::vector<PackContents>& packs) {
  SetupState s;
  // Every pack is copied before any is expanded: one named setup.exe stands
  // there first, whatever its place in the table.
  for (const PackContents& pack : packs)
    if (!pack.holdsTar && FoldedName(pack.name) == kSetupFolded)
      s = {SetupState::kFile, pack.length, pack.name, ""};
  for (const PackContents& pack : packs) {
    if (!pack.holdsTar) continue;
    for (const TarItem& item : pack.items) {
      ApplyEntry(s, pack.name, item);
      if (s.what == SetupState::kBroken) return {false, s.from, s.why};
    }
  }
  switch (s.what) {
    case SetupState::kFile:
      if (s.size == 0) return {false, s.from, "setup.exe from " + s.from + " would be an empty file"};
      return {true, s.from, ""};
    case SetupState::kFolder:
      return {false, s.from, "setup.exe would be a folder, made by " + s.from};
    default:
      return {false, "", "no pack delivers setup.exe (a pack of that name, or the entry setup.exe "
                         "at the top of a tar pack)"};
  }
}

}  // namespace kx::tools
