// The tar reader and UntarFile on an arbitrary archive that sits in the work
// directory, as the run leaves it there after gzip expansion.
#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/tar_reader.h"
#include "archive/untar.h"
#include "fuzz/scratch_box.h"
#include "platform/file_io.h"

namespace kx::fuzz {
namespace {

const ScratchBox& Box() {
  static const ScratchBox box("untar", "box", "in");
  return box;
}

// Every text field stays within its width; a field read past its end would
// pick up the next field's bytes without any sanitizer noticing. Names and
// link targets may come from extended headers, which have a bound of their
// own.
void CheckFieldWidths(const TTarDirRec& e) {
  if (e.FormatTag.size() > 8 || e.OwnerName.size() > 32 || e.OwnerGroup.size() > 32 ||
      e.EntryName.size() > static_cast<size_t>(kTarMaxExtendedBytes) ||
      e.LinkTarget.size() > static_cast<size_t>(kTarMaxExtendedBytes))
    Fail("a header field was read past its width");
}

// Walks the headers alone, letting ReadNextHeader skip every entry's data:
// headers must stand on block boundaries, each after the one before.
void WalkHeaders(const std::string& archive, size_t size) {
  TTarArchive tar(KxPath(archive), /*denyWrite=*/false);
  tar.Rewind();
  TTarDirRec entry;
  int64_t previous = -1;
  try {
    while (tar.ReadNextHeader(entry)) {
      if (entry.HeaderOffset % kTarBlock != 0 || entry.HeaderOffset <= previous ||
          entry.HeaderOffset + kTarBlock > static_cast<int64_t>(size))
        Fail("a header was read off the block grid: offset " + std::to_string(entry.HeaderOffset));
      previous = entry.HeaderOffset;
      CheckFieldWidths(entry);
    }
  } catch (const DamagedData&) {
    // A broken extended header or a sparse entry ends the walk with a report.
  }
}

}  // namespace
}  // namespace kx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kx::fuzz;
  const std::string archive = Box().Work() + "/a.tar";
  WriteInput(archive, data, size);
  WalkHeaders(archive, size);
  try {
    kx::UntarFile(KxPath(archive));
  } catch (const kx::Error&) {
    // A damaged archive ends the run with a report; that is the sound end.
  }
  Box().CheckConfined("untar");
  Box().EmptyWork();
  return 0;
}
