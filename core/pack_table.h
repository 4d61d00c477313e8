// Reading the payload: locating its end, scanning for packs, filling the
// pack table and copying packs into the work directory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/progress.h"
#include "core/pack_format.h"
#include "platform/file_io.h"

namespace kx {

struct TExtraPack {
  std::string Name;         // trimmed name line
  int64_t DataStart = 0;    // offset of the first data byte
  int64_t DataEnd = kNotFound;  // see the DataEnd convention in pack_format.h
};

// Told the scan position after every window that held no start marker.
using ScanProgress = std::function<void(int64_t scanPosition)>;

// The state one run of the scan fills.
struct PackScan {
  int64_t scanPosition = 0;
  std::vector<TExtraPack> table;  // pack 1 is table[0]; at most kMaxPacks
  ScanProgress progress;
};

// BuildPackTable's answer for a payload it refuses to trust.
constexpr int32_t kDamagedPayload = -1;

// Offsets are 64-bit: an installer may be as large as the file system holds.
int64_t LocatePayloadEnd(File& file);
int64_t FindPackStart(File& file, PackScan& scan);
// false when the name line is cut off by the end of the file.
bool ReadPackHeader(TExtraPack& entry, File& file, PackScan& scan);
// The pack count, or kDamagedPayload: a name line without LF, more than
// kMaxPacks packs, a name that would leave the work directory, a pack of
// negative length, or a pack that starts after the payload end.
// Call it with the file at offset 0 and scan.scanPosition 0.
int32_t BuildPackTable(File& file, int64_t payloadEnd, PackScan& scan);
// Told every block of a pack as it is copied; `offset` within the pack.
using CopyObserver = std::function<void(int64_t offset, const char* data, int32_t size)>;

enum class PackRead {
  kWhole,       // every byte handed over
  kUnreadable,  // a negative length, or the data's start cannot be reached
  kCutShort,    // the file ended before the data did
};
// Reads the pack's data in blocks of at most `block` bytes and hands each to
// `sink` with its offset within the pack; the one read loop of the installer
// and the builder's tools.
PackRead ReadPackData(const TExtraPack& entry, File& file, int32_t block, const CopyObserver& sink);

// Raises Error when the target cannot be created or written, or the pack
// cannot be read whole. `observer` sees every block; `progress` is told the
// bytes copied of the pack's length.
void CopyPackToWorkDir(const TExtraPack& entry, File& file, const std::string& workDir,
                       const CopyObserver& observer = CopyObserver(),
                       TProgress* progress = nullptr);

// The pack's length under the DataEnd convention.
inline int64_t PackLength(const TExtraPack& p) { return p.DataEnd - p.DataStart - 1; }

}  // namespace kx
