// The payload reader on an arbitrary installer file, in the order of an
// installation run: locate the payload end, build the pack table, copy every
// pack into the work directory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/pack_table.h"
#include "fuzz/scratch_box.h"
#include "platform/file_io.h"

namespace kx::fuzz {
namespace {

constexpr char kInstaller[] = "installer.exe";

const ScratchBox& Box() {
  static const ScratchBox box("packs", "box", "work");
  return box;
}

// What BuildPackTable promises of every table it hands back.
void CheckTable(const PackScan& scan, int32_t count, int32_t payloadEnd) {
  if (count != static_cast<int32_t>(scan.table.size())) Fail("pack count differs from the table");
  if (count > kMaxPacks) Fail("more packs than the table holds");
  for (const TExtraPack& p : scan.table) {
    if (PackLength(p) < 0) Fail("a pack of negative length was accepted: " + p.Name);
    // Only bytes before the final end marker are payload.
    if (p.DataEnd - 1 > payloadEnd) Fail("a pack runs past the payload end: " + p.Name);
  }
}

// Copies like the run does, stopping at the first error, and checks that each
// copy holds exactly the pack's bytes.
void CopyAll(const PackScan& scan, File& file, const std::string& input) {
  const std::string work = Box().Work();
  for (const TExtraPack& p : scan.table) {
    try {
      CopyPackToWorkDir(p, file, KxPath(work));
    } catch (const Error&) {
      return;
    }
    const std::string copied = ReadBack(NativePath(KxPath(work) + "\\" + p.Name));
    if (copied != input.substr(static_cast<size_t>(p.DataStart), static_cast<size_t>(PackLength(p))))
      Fail("the copy of pack \"" + p.Name + "\" differs from its bytes in the file");
  }
}

void ReadPayload(const std::string& input) {
  const std::string path = Box().Guard() + "/" + kInstaller;
  File file = File::OpenRead(KxPath(path));
  if (!file.IsOpen()) Fail("cannot open the input");
  int32_t payloadEnd = LocatePayloadEnd(file);
  // The run would stop here; scan anyway as if the file ended in an end
  // marker, so that the scanner sees inputs whose image is broken.
  if (payloadEnd == kNotFound) {
    if (input.size() < Markers().end.size()) return;
    payloadEnd = static_cast<int32_t>(input.size() - Markers().end.size());
  }
  if (payloadEnd < 0 || payloadEnd > static_cast<int64_t>(input.size()))
    Fail("the payload end lies outside the file");

  PackScan scan;
  int32_t last = 0;
  scan.progress = [&](int32_t at) {
    if (at < last || at > static_cast<int64_t>(input.size())) Fail("the scan position jumped");
    last = at;
  };
  if (file.Seek(0, SeekOrigin::Begin) != 0) Fail("cannot rewind the input");
  const int32_t count = BuildPackTable(file, payloadEnd, scan);
  if (count == kDamagedPayload) return;
  CheckTable(scan, count, payloadEnd);
  CopyAll(scan, file, input);
}

}  // namespace
}  // namespace kx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kx::fuzz;
  // The locator's offsets are 32-bit; libFuzzer's inputs stay far below.
  const std::string input(reinterpret_cast<const char*>(data), size);
  WriteInput(Box().Guard() + "/" + kInstaller, data, size);
  ReadPayload(input);
  Box().CheckConfined("pack copy", kInstaller);
  Box().EmptyWork();
  return 0;
}
