// Extracting a tar archive into the directory that holds it.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "archive/progress.h"
#include "archive/tar_reader.h"

namespace kx {

// Extracts every entry below the archive's directory (the path up to its last
// "\"). Raises DamagedData when an entry's name would land outside it or
// alias another name (an archive that holds one is hostile or broken, and
// what it would have delivered is incomplete) or an entry's data runs past
// the end of the archive, and Error when the archive cannot be opened, a
// file cannot be created or written, or a sound name makes too long a path
// below the archive's directory. `progress` is told the archive position of
// its size.
void UntarFile(const std::string& archivePath, TProgress* progress = nullptr);

// The same for an archive read front to back from `tar` (a pack decoded as it
// is read), below `base`; `archiveName` names it in a refusal.
// `ownFile` as TarEntryCheck takes it.
void ExtractTar(TTarArchive& tar, const std::string& base, const std::string& archiveName,
                const std::string& ownFile = "");

// The rules each entry meets before it is extracted, in archive order, shared
// by the extraction and the builder's check of an archive.
class TarEntryCheck {
 public:
  // `ownFile`: the name of the tar itself where it lies in the folder it is
  // extracted into (empty when it is read from elsewhere). An entry of that
  // name would write over the archive while it is read.
  explicit TarEntryCheck(std::string ownFile = "") : ownFile_(std::move(ownFile)) {}

  // Decodes the entry's name and link target in place as the installer reads
  // them (NameFrom8Bit; a directory entry gets its trailing "/"), then says
  // why it is refused, in a few words; empty when it may be extracted. Links
  // other than hard links to an earlier file, devices and FIFOs are refused;
  // a hard link's target becomes that file's name as it was delivered.
  std::string Check(TTarDirRec& entry);

 private:
  std::string ownFile_;
  // The files accepted so far: folded name -> the name as delivered.
  std::map<std::string, std::string> files_;
};

// An entry's name as it is extracted: "/" becomes "\", ":" is dropped. Names
// are checked in this form: dropping ":" turns ".:./x" into "../x".
std::string TarRelativePath(const std::string& entryName);

}  // namespace kx
