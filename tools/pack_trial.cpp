/*
 * Expands a compressed pack on trial in a scratch folder and walks any tar inside the way the
 * installer reads it. TryExpansion runs the pack kind's expansion, turns its outcome into
 * DamagedData or Error with the scratch path replaced in the message, then calls ListTar. ListTar
 * applies the installer's entry check to each header and stops at the first refusal. ScratchFolder
 * removes the folder when it goes out of scope, so the listing happens before TryExpansion
 * returns.
 */
#include "tools/pack_trial.h"

#include <algorithm>
#include <filesystem>

#include "archive/gunzip.h"
#include "archive/tar_reader.h"
#include "archive/untar.h"
#include "core/codec_packs.h"
#include "core/pack_targets.h"
#include "platform/file_io.h"
#include "platform/temp_dir.h"
#include "tools/program_header.h"
#include "tools/tool_support.h"

namespace kx::tools {

namespace {

// `text` with every `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a `to` that contains `from` does not loop. For
  // example, "a" replaced by "aa" in "a" gives "aa".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

ScratchFolder::ScratchFolder() : path_(CreateFreshTempDirectory("kxbuild-")) {}

ScratchFolder::~ScratchFolder() {
  // Errors are swallowed so the destructor never throws; a folder that cannot be removed stays.
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::u8path(NativePath(path_)), ignored);
}

TarListing ListTar(const std::string& path, const TarRules& rules) {
  TarListing listing;
  TTarArchive tar(path, false);
  TarEntryCheck check(rules);  // as the installer reads each entry
  TTarDirRec entry;
  try {
    while (tar.ReadNextHeader(entry)) {
      // Headers with an empty name are skipped without a check or an item.
      if (entry.EntryName.empty()) continue;
      const std::string reason = check.Check(entry);
      if (!reason.empty()) {
        listing.refused = "entry \"" + entry.EntryName + "\": " + reason;
        return listing;
      }
      const bool data = EntryTypeCarriesData(entry.EntryType);
      listing.items.push_back({entry.EntryName, data ? entry.DataSize : 0, ""});
      // The data follows its header block.
      if (data && EntryLandsOnSetup(entry.EntryName))
        listing.items.back().head = ReadBytesAt(
            path, entry.HeaderOffset + kTarBlock,
            static_cast<size_t>(std::min<int64_t>(entry.DataSize, kProgramHeadBytes)));
    }
  } catch (const DamagedData& e) {
    // A damaged stream becomes a refusal in the listing, not an exception.
    listing.refused = std::string("content: ") + e.what();
    return listing;
  }
  listing.delivered = check.delivered();
  const std::string end = check.EndProblem();
  // Problems that only the tar's end reveals are checked after every entry has passed.
  if (!end.empty()) listing.refused = "content: " + end;
  return listing;
}

TrialFacts TryExpansion(const std::string& name, const std::string& source,
                        const ExpansionBounds& bounds, TarRules rules) {
  const CodecPackKind* kind = CodecPackKindOf(name);
  if (!kind) throw Error(name + ": not a compressed pack");
  ScratchFolder scratch;
  const std::string target = scratch / "expanded";
  const ExpansionOutcome outcome =
      kind->explain(source, target, BuildExpansionSettings(), nullptr, bounds);
  TrialFacts facts;
  facts.expanded = outcome.expanded;
  facts.members = outcome.members;
  try {
    RaiseForOutcome(outcome, name, target, kind->codec);
  } catch (const DamagedData& e) {
    throw DamagedData(Replaced(e.what(), target, "its expansion"));
  } catch (const Error& e) {
    throw Error(Replaced(e.what(), target, "its expansion (in the temporary folder)"));
  }
  // The pack's own tar name is set here, overriding whatever the caller's rules held.
  rules.ownFile = TarFileOfPack(name);
  if (kind->holdsTar) facts.tar = ListTar(target, rules);
  return facts;
}

std::string TarFileOfPack(const std::string& name) {
  if (IsStreamedPack(name)) return "";
  const std::string tar = CodecPackKindOf(name) ? ExpansionTarget(name) : name;
  // The name is cut after the last backslash or colon: "sub\\data.tar" gives "data.tar".
  const size_t cut = tar.find_last_of("\\:");
  return cut == std::string::npos ? tar : tar.substr(cut + 1);
}

}  // namespace kx::tools
