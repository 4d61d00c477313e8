// Extracting a tar archive into the directory that holds it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "archive/expansion_bounds.h"
#include "archive/progress.h"
#include "archive/tar_reader.h"
#include "platform/free_space.h"

namespace kx {

// What an extraction keeps to beyond each entry's own rules.
struct TarRules {
  // The tar itself where it lies in the folder it is extracted into (empty
  // when it is read from elsewhere): an entry of that name would write over
  // the archive while it is read.
  std::string ownFile;
  // Names no entry may land on, nor make a folder of: the packs still to be
  // expanded and what they expand into, which an entry would replace before
  // their turn. FoldCase of the relative path ("\" between components) ->
  // what stands there, in words.
  std::map<std::string, std::string> reserved;
  // The bytes of files the extraction writes, each hard-link copy counted
  // again (from the integrity record); kUnknownLength when not known.
  int64_t budget = kUnknownLength;
  // Without a budget, asked for the room left before each hard-link copy: a
  // copy costs the tar one header and the disk a whole file. Empty: the
  // room of the folder extracted into.
  std::function<VolumeSpace()> room;
};

// Extracts every entry below the archive's directory (the path up to its last
// "\"). Raises DamagedData when an entry's name would land outside it, alias
// another name, land on what `rules` reserves, contradict an earlier entry
// (a file where a folder must go, or the reverse), or take what the archive
// delivers past the budget (an archive that holds one is hostile or broken,
// and what it would have delivered is incomplete), or when an entry's data
// runs past the end of the archive; SpaceShort when a hard-link copy would
// not fit; and Error when the archive cannot be opened, a file or folder
// cannot be created or written, or a sound name makes too long a path below
// the archive's directory. `progress` is told the archive position of its
// size. `rules.ownFile` is the archive's own name.
void UntarFile(const std::string& archivePath, TProgress* progress = nullptr,
               TarRules rules = {});

// The same for an archive read front to back from `tar` (a pack decoded as it
// is read), below `base`; `archiveName` names it in a refusal.
void ExtractTar(TTarArchive& tar, const std::string& base, const std::string& archiveName,
                const TarRules& rules = {});

// The rules each entry meets before it is extracted, in archive order, shared
// by the extraction and the builder's check of an archive, and its count of
// what the archive delivers.
class TarEntryCheck {
 public:
  explicit TarEntryCheck(TarRules rules = {}) : rules_(std::move(rules)) {}

  // Decodes the entry's name and link target in place as the installer reads
  // them (NameFrom8Bit; a directory entry gets its trailing "/"), then says
  // why it is refused, in a few words; empty when it may be extracted. Links
  // other than hard links to an earlier file, devices and FIFOs are refused;
  // a hard link's target becomes that file's name as it was delivered.
  std::string Check(TTarDirRec& entry);
  // The bytes the entry last checked writes: its data, or a hard link's copy.
  int64_t lastBytes() const { return lastBytes_; }
  // Whether the entry last checked names again a file an earlier one wrote.
  bool lastRepeats() const { return lastRepeats_; }
  // The bytes of files the entries checked so far write.
  int64_t delivered() const { return delivered_; }
  // After the last entry: why what was delivered is not the budget; empty
  // when it is, or when there is none.
  std::string EndProblem() const;

 private:
  std::string Contradiction(const std::string& key, bool folder) const;
  std::string Reserved(const std::string& key) const;
  std::string Budget(int64_t bytes) const;

  struct Delivered {
    std::string name;  // as delivered
    int64_t bytes = 0;
  };
  TarRules rules_;
  std::map<std::string, Delivered> files_;  // by folded name
  std::set<std::string> folders_;           // folded: entries and the parents of all
  int64_t delivered_ = 0;
  int64_t lastBytes_ = 0;
  bool lastRepeats_ = false;
};

// An entry's name as it is extracted: "/" becomes "\", ":" is dropped. Names
// are checked in this form: dropping ":" turns ".:./x" into "../x".
std::string TarRelativePath(const std::string& entryName);

// A relative path as a key that every spelling of one file on Windows
// shares: "." components and repeated delimiters dropped, "\" between
// components, letters folded as NTFS folds them (platform/case_fold.h).
std::string TarNameKey(const std::string& relative);

}  // namespace kx
