// A compressed pack expanded once on trial, by the installer's own code and
// within the bounds the installer would hold it to, so that the builder and
// `verify` refuse what the installer would refuse: a stream that is damaged,
// not of its codec, without its checksums, asking for a larger window than
// the installer grants, or a tar inside holding an entry the installer
// refuses. The trial also gives what the record states: the expanded length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/expansion_bounds.h"
#include "archive/untar.h"
#include "tools/setup_verdict.h"

namespace kx::tools {

// A fresh folder under the system's temporary directory, removed with its
// contents when the object dies.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

// A tar as the installer's reader walks it.
struct TarListing {
  std::vector<TarItem> items;
  // The first entry the installer would refuse, and why; empty when none.
  // The work directory's length is not known here: names alone count.
  std::string refused;
  // The bytes of files its extraction writes, hard-link copies included.
  int64_t delivered = 0;
};
// Walked under `rules` as the installer's entry check takes them (ownFile:
// TarFileOfPack), a budget included.
TarListing ListTar(const std::string& path, const TarRules& rules = {});

// The name the tar of pack `name` has in the folder the installer extracts
// it into: the pack's own for a plain tar, its expansion's for a compressed
// one; empty for a streamed pack, whose tar never reaches the disk.
std::string TarFileOfPack(const std::string& name);

struct TrialFacts {
  int64_t expanded = 0;  // the length of the decoded stream
  int32_t members = 0;   // gzip members
  TarListing tar;        // for the kinds that hold a tar
};

// Expands pack `name`, whose data is the file `source`, within `bounds`, and
// walks a tar inside under `rules` (its own name is added here).
// Raises DamagedData (the installer would report a damaged archive) or Error
// (the machine failed), naming the pack, not the scratch files.
TrialFacts TryExpansion(const std::string& name, const std::string& source,
                        const ExpansionBounds& bounds, TarRules rules = {});

}  // namespace kx::tools
