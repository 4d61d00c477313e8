#include "tools/setup_verdict.h"

#include "archive/untar.h"
#include "core/pack_targets.h"
#include "tools/program_header.h"

namespace kx::tools {

namespace {

const std::string kSetupFolded = FoldedName("setup.exe");

// What stands at setup.exe in the work directory.
struct SetupState {
  enum { kNothing, kFile, kFolder, kBroken } what = kNothing;
  int64_t size = 0;
  std::string from;
  std::string why;   // kBroken: the run ends in an error there
  std::string head;  // kFile: its first bytes
};

// A tar entry lands on setup.exe itself, or makes a folder of that name on
// its way to a file below.
void ApplyEntry(SetupState& s, const std::string& pack, const TarItem& item) {
  const std::string folded = FoldedName(TarRelativePath(item.name));
  const bool directoryEntry = !item.name.empty() && item.name.back() == '/';
  if (folded == kSetupFolded) {
    if (directoryEntry) {
      if (s.what == SetupState::kNothing) s = {SetupState::kFolder, 0, pack, "", ""};
      return;
    }
    if (s.what == SetupState::kFolder) {
      s = {SetupState::kBroken, 0, pack,
           "the entry \"" + item.name + "\" of " + pack +
               " cannot be written where a folder setup.exe stands",
           ""};
      return;
    }
    s = {SetupState::kFile, item.dataSize, pack, "", item.head};
    return;
  }
  if (folded.rfind(kSetupFolded + "\\", 0) == 0 && s.what == SetupState::kNothing)
    s = {SetupState::kFolder, 0, pack, "", ""};
}

// The file at setup.exe: a program the installer can start?
SetupVerdict JudgeSetupFile(const SetupState& s) {
  const std::string named = "setup.exe from " + s.from;
  if (s.size == 0) return {false, s.from, named + " would be an empty file", ""};
  const ProgramJudgement program = JudgeProgramHeader(s.head);
  if (program.verdict == ProgramJudgement::kNoProgram)
    return {false, s.from,
            named + " is no program the installer can start: it is " + program.what, ""};
  if (program.verdict == ProgramJudgement::kStarts) return {true, s.from, "", ""};
  return {true, s.from, "",
          named + " is " + program.what + ": 32-bit Windows cannot run it, as it runs the installer"};
}

}  // namespace

bool PackLandsOnSetup(const std::string& packName) { return FoldedName(packName) == kSetupFolded; }

bool EntryLandsOnSetup(const std::string& entryName) {
  return FoldedName(TarRelativePath(entryName)) == kSetupFolded;
}

SetupVerdict JudgeSetup(const std::vector<PackContents>& packs) {
  SetupState s;
  // Every pack is copied before any is expanded: one named setup.exe stands
  // there first, whatever its place in the table.
  for (const PackContents& pack : packs)
    if (!pack.holdsTar && PackLandsOnSetup(pack.name))
      s = {SetupState::kFile, pack.length, pack.name, "", pack.head};
  for (const PackContents& pack : packs) {
    if (!pack.holdsTar) continue;
    for (const TarItem& item : pack.items) {
      ApplyEntry(s, pack.name, item);
      if (s.what == SetupState::kBroken) return {false, s.from, s.why, ""};
    }
  }
  switch (s.what) {
    case SetupState::kFile:
      return JudgeSetupFile(s);
    case SetupState::kFolder:
      return {false, s.from, "setup.exe would be a folder, made by " + s.from, ""};
    default:
      return {false, "", "no pack delivers setup.exe (a pack of that name, or the entry setup.exe "
                         "at the top of a tar pack)", ""};
  }
}

}  // namespace kx::tools
