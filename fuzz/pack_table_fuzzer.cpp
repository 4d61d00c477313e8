// The payload reader on an arbitrary installer file, in the order of an
// installation run: locate the payload end, build the pack table, hold it to
// its integrity record if it has one, copy every pack into the work
// directory. The same bytes also go to the record's text reader.
#include <cstddef>
#include <climits>
#include <cstdint>
#include <string>

#include "core/pack_record.h"
#include "core/pack_record_check.h"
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
void CheckTable(const PackScan& scan, int32_t count, int64_t payloadEnd) {
  if (count != static_cast<int32_t>(scan.table.size())) Fail("pack count differs from the table");
  if (count > kMaxPacks) Fail("more packs than the table holds");
  for (const TExtraPack& p : scan.table) {
    if (PackLength(p) < 0) Fail("a pack of negative length was accepted: " + p.Name);
    // Only bytes before the final end marker are payload.
    if (p.DataEnd - 1 > payloadEnd) Fail("a pack runs past the payload end: " + p.Name);
  }
}

// What a record that Begin accepted promises: the table is the record's
// packs, by name and length, in order.
void CheckRecordedTable(const PackScan& scan, const std::string& input, TPackRecordCheck& record) {
  if (!record.present()) return;
  PackRecord parsed;
  const std::string text = input.substr(static_cast<size_t>(record.recordStart()),
                                        static_cast<size_t>(record.recordLength()));
  if (!ParsePackRecord(text, parsed)) Fail("an unreadable record was accepted");
  const std::vector<RecordedPack>& packs = parsed.packs;
  if (packs.size() != scan.table.size()) Fail("the record and the table differ in length");
  for (size_t i = 0; i < packs.size(); ++i)
    if (packs[i].name != scan.table[i].Name || packs[i].length != PackLength(scan.table[i]))
      Fail("the record and the table differ at pack " + std::to_string(i + 1));
}

// Copies like the run does, stopping at the first error, and checks that each
// copy holds exactly the pack's bytes, and that the record's verdict on it is
// the one its whole bytes give.
void CopyAll(const PackScan& scan, File& file, const std::string& input, TPackRecordCheck& record) {
  const std::string work = Box().Work();
  for (size_t i = 0; i < scan.table.size(); ++i) {
    const TExtraPack& p = scan.table[i];
    try {
      CopyPackToWorkDir(p, file, KxPath(work), record.Observe(i));
    } catch (const Error&) {
      return;
    }
    const std::string copied = ReadBack(NativePath(KxPath(work) + "\\" + p.Name));
    const std::string bytes =
        input.substr(static_cast<size_t>(p.DataStart), static_cast<size_t>(PackLength(p)));
    if (copied != bytes)
      Fail("the copy of pack \"" + p.Name + "\" differs from its bytes in the file");
    if (!record.present()) continue;
    // The kind is the record's, as the installer takes it, not the name's.
    const bool matches = record.Matches(i, p.Name);
    if (matches != (SumOf(record.recorded(i).kind, bytes) == record.recordedChecksum(i)))
      Fail("the checksum while copying differs from the whole pack's: " + p.Name);
    if (record.recorded(i).kind == PackCheckKind::Crc32Ends && !IsGzipPackName(p.Name))
      Fail("a record summing the ends of a pack that is not gzip was accepted: " + p.Name);
    const ExpansionBounds bounds = record.Bounds(i);
    if (!bounds.whole || bounds.expandedLength != record.recorded(i).expanded)
      Fail("the bounds of pack " + p.Name + " are not the record's");
    if (!matches) return;  // the run stops here
  }
}

// The record's text reader on the raw bytes: whatever it takes, it must
// write back the same way.
void ReadRecordText(const std::string& input) {
  PackRecord record;
  if (!ParsePackRecord(input, record)) return;
  if (FormatPackRecord(record) != input) Fail("a record was read that is not written so");
  for (const RecordedPack& p : record.packs) {
    if (p.length < 0 || (record.version >= 2 && p.expanded < 0))
      Fail("a negative length was read: " + p.name);
    if (record.version == 1 && p.length > INT32_MAX) Fail("a version 1 length past 2^31 was read");
  }
}

void ReadPayload(const std::string& input) {
  const std::string path = Box().Guard() + "/" + kInstaller;
  File file = File::OpenRead(KxPath(path));
  if (!file.IsOpen()) Fail("cannot open the input");
  int64_t payloadEnd = LocatePayloadEnd(file);
  // The run would stop here; scan anyway as if the file ended in an end
  // marker, so that the scanner sees inputs whose image is broken.
  if (payloadEnd == kNotFound) {
    if (input.size() < Markers().end.size()) return;
    payloadEnd = static_cast<int64_t>(input.size()) - static_cast<int64_t>(Markers().end.size());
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
  TPackRecordCheck record;
  if (record.Begin(file, scan.table) == RecordState::Damaged) return;
  CheckRecordedTable(scan, input, record);
  CopyAll(scan, file, input, record);
}

}  // namespace
}  // namespace kx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kx::fuzz;
  // The locator's offsets are 32-bit; libFuzzer's inputs stay far below.
  const std::string input(reinterpret_cast<const char*>(data), size);
  WriteInput(Box().Guard() + "/" + kInstaller, data, size);
  ReadPayload(input);
  ReadRecordText(input);
  Box().CheckConfined("pack copy", kInstaller);
  Box().EmptyWork();
  return 0;
}
