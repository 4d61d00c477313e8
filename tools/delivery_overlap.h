// Two items of one build that leave the same path in the work directory:
// the later one replaces what the earlier delivered, which a release
// engineer rarely means ("setup.exe=build/setup.exe app/" with an app/
// holding its own setup.exe). Paths are compared as Windows compares them
// (letters folded as NTFS folds them). A file of one item where another
// makes a folder, or the reverse, would end the installer's run in an error,
// whatever was meant.
#pragma once

#include <string>
#include <vector>

#include "tools/setup_verdict.h"

namespace kx::tools {

// One item as given on the command line and what its pack leaves behind.
struct DeliveredItem {
  std::string given;  // the item's text, to name it
  PackContents contents;
};

struct OverlapVerdict {
  std::vector<std::string> overlaps;   // two items, one file: refused unless meant
  std::vector<std::string> conflicts;  // a file against a folder: always refused
};

OverlapVerdict FindOverlaps(const std::vector<DeliveredItem>& items);

}  // namespace kx::tools
