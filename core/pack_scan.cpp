/*
 * Scans the installer for start markers and fills the pack table. Each marker is followed by a
 * name line, and a pack's data runs from the byte after that line to the end marker before the
 * next start marker, or to the payload end for the last pack. FindPackStart and ReadPackHeader
 * keep scan.scanPosition equal to the file position, and BuildPackTable restores both after each
 * side read. ReadPackData is the block loop that CopyPackToWorkDir uses to write a pack below the
 * work directory.
 */
#include <algorithm>
#include <string_view>
#include <vector>

#include "core/pack_table.h"
#include "platform/new_file.h"
#include "platform/safe_path.h"
#include "platform/utf8.h"

namespace kx {

namespace {

// Longer name lines cannot name a file below any work directory; stop
// reading them early instead of walking the rest of the file byte by byte.
constexpr size_t kMaxNameLine = 1024;

std::string Trim(const std::string& s) {
  // Every byte at or below 0x20 is stripped from both ends, so "a.str\r\n" gives "a.str".
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
  return s.substr(b, e - b);
}

// The previous pack ends before the end marker that precedes the next start
// marker, or at the start marker itself when no end marker stands there.
int64_t ClosingDataEnd(File& file, int64_t nextStart) {
  const std::string& end = Markers().end;
  const int32_t length = static_cast<int32_t>(end.size());
  int64_t p = nextStart - length;
  char bytes[16];
  // A failed seek or short read counts as no end marker. With an end marker at 250 the result is
  // 251, so data starting at 200 holds 50 bytes; without one, p becomes nextStart.
  if (p < 0 || file.Seek(p, SeekOrigin::Begin) < 0 || file.Read(bytes, length) != length ||
      std::string_view(bytes, end.size()) != end)
    p += length;
  return p + 1;
}

}  // namespace

int64_t FindPackStart(File& file, PackScan& scan) {
  const std::string& start = Markers().start;
  // Each full window without a marker steps back this many bytes, so a marker split across two
  // windows is still found.
  const int32_t overlap = static_cast<int32_t>(start.size()) - 1;
  char window[kScanWindow];
  for (;;) {
    const int32_t n = file.Read(window, kScanWindow);
    if (n <= 0) return kNotFound;
    const size_t i = std::string_view(window, static_cast<size_t>(n)).find(start);
    if (i != std::string_view::npos) {
      // Assumes scanPosition is the window's first offset; the file is left at the marker.
      scan.scanPosition += static_cast<int64_t>(i);
      if (file.Seek(scan.scanPosition, SeekOrigin::Begin) < 0) return kNotFound;
      return scan.scanPosition;
    }
    if (n < kScanWindow) return kNotFound;
    const int64_t back = file.Seek(-overlap, SeekOrigin::Current);
    if (back < 0) return kNotFound;
    scan.scanPosition = back;
    if (scan.progress) scan.progress(scan.scanPosition);
  }
}

bool ReadPackHeader(TExtraPack& entry, File& file, PackScan& scan) {
  entry.Name.clear();
  entry.DataEnd = kNotFound;
  // Skips the start marker and the one separator byte after it; the name is read a byte at a time
  // through the LF.
  const int64_t at = file.Seek(static_cast<int64_t>(Markers().start.size()) + 1, SeekOrigin::Current);
  if (at < 0) return false;
  scan.scanPosition = at;
  for (;;) {
    char c;
    // End of file, or kMaxNameLine bytes without an LF, refuses the header.
    if (file.Read(&c, 1) != 1 || entry.Name.size() >= kMaxNameLine) return false;
    ++scan.scanPosition;
    entry.Name += c;
    if (c == '\n') break;
  }
  entry.Name = NameFrom8Bit(Trim(entry.Name));
  entry.DataStart = scan.scanPosition;
  return true;
}

int32_t BuildPackTable(File& file, int64_t payloadEnd, PackScan& scan) {
  scan.table.clear();
  int64_t p = FindPackStart(file, scan);
  while (p >= 0) {
    // Bytes after the final end marker (a certificate table, or whatever was
    // appended after signing) are never part of the payload.
    if (p >= payloadEnd || static_cast<int>(scan.table.size()) == kMaxPacks) return kDamagedPayload;
    scan.table.emplace_back();
    TExtraPack& entry = scan.table.back();
    if (!ReadPackHeader(entry, file, scan) || !IsSafeRelativeName(entry.Name))
      return kDamagedPayload;
    if (scan.table.size() > 1) {
      TExtraPack& previous = scan.table[scan.table.size() - 2];
      // ClosingDataEnd seeks back before the new marker, so file and scanPosition are then set
      // back to the new pack's data; the first pack needs no such step.
      previous.DataEnd = ClosingDataEnd(file, p);
      if (PackLength(previous) < 0) return kDamagedPayload;
      if (file.Seek(entry.DataStart, SeekOrigin::Begin) < 0) return kDamagedPayload;
      scan.scanPosition = entry.DataStart;
    }
    p = FindPackStart(file, scan);
  }
  if (!scan.table.empty()) {
    TExtraPack& last = scan.table.back();
    // DataEnd = payloadEnd + 1 makes the last pack's length payloadEnd - DataStart.
    last.DataEnd = payloadEnd + 1;
    if (PackLength(last) < 0) return kDamagedPayload;
  }
  return static_cast<int32_t>(scan.table.size());
}

PackRead ReadPackData(const TExtraPack& entry, File& file, int32_t block,
                      const CopyObserver& sink) {
  const int64_t length = PackLength(entry);
  if (length < 0 || block <= 0 || file.Seek(entry.DataStart, SeekOrigin::Begin) < 0)
    return PackRead::kUnreadable;
  // At most one block; an empty pack skips the loop and reads kWhole without calling the sink.
  std::vector<char> buffer(static_cast<size_t>(std::min<int64_t>(length, block)));
  for (int64_t done = 0; done != length;) {
    const int32_t count = static_cast<int32_t>(std::min<int64_t>(length - done, block));
    if (file.Read(buffer.data(), count) != count) return PackRead::kCutShort;
    sink(done, buffer.data(), count);
    done += count;
  }
  return PackRead::kWhole;
}

void CopyPackToWorkDir(const TExtraPack& entry, File& file, const std::string& workDir,
                       const CopyObserver& observer, TProgress* progress) {
  const bool hasDelimiter = !workDir.empty() && workDir.back() == '\\';
  const std::string target = workDir + (hasDelimiter ? "" : "\\") + entry.Name;
  if (!IsSafeRelativeName(entry.Name))
    throw Error("Cannot create file \"" + target + "\". The name is not allowed.");
  NewFile out(target);
  if (!out.IsOpen()) throw Error("Cannot create file \"" + target + "\". " + LastErrorText());
  const int64_t length = PackLength(entry);
  const PackRead read = ReadPackData(entry, file, kCopyBlock, [&](int64_t at, const char* data, int32_t count) {
    if (observer) observer(at, data, count);
    if (!out.file().Write(data, count))
      throw Error("Cannot write file \"" + target + "\". " + LastErrorText());
    ReportProgress(progress, at + count, length);
  });
  if (read == PackRead::kUnreadable) throw DamagedData("Cannot read the pack for \"" + target + "\".");
  if (read == PackRead::kCutShort)
    throw DamagedData("Cannot read the pack for \"" + target + "\": the file is cut short.");
  if (!out.Commit()) throw Error("Cannot write file \"" + target + "\". " + LastErrorText());
}

}  // namespace kx
