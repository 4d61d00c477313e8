#include "tools/record_writer.h"

#include <vector>

#include "core/pack_record.h"
#include "tools/installer_reader.h"

namespace kx::tools {

namespace {
constexpr int32_t kBlock = 64 * 1024;
}  // namespace

void ReadPackBlocks(File& file, const TExtraPack& p, const CopyObserver& observer) {
  switch (ReadPackData(p, file, kBlock, observer)) {
    case PackRead::kWhole: return;
    case PackRead::kUnreadable: throw Error("cannot read pack \"" + p.Name + "\"");
    case PackRead::kCutShort: throw Error("cannot read pack \"" + p.Name + "\": the file is cut short");
  }
}

std::string RecordPackFor(const std::string& path) {
  File file = File::OpenRead(path);
  if (!file.IsOpen()) throw Error(path + ": cannot be read: " + LastErrorText());
  const InstallerPacks installer = ReadInstallerPacks(file, path);
  if (installer.record.present()) throw Error(path + ": already carries an integrity record");
  std::vector<RecordedPack> packs;
  for (const TExtraPack& p : installer.packs) {
    RecordedPack r{CheckKindFor(p.Name), 0, PackLength(p), p.Name};
    PackSum sum(r.kind, r.length);
    ReadPackBlocks(file, p, [&sum](int64_t at, const char* data, int32_t size) {
      sum.Add(at, data, static_cast<size_t>(size));
    });
    r.checksum = sum.Value();
    // The record sums only the ends of a gzip pack and leaves its middle to
    // the stream's own CRC-32: that must hold now, or the record vouches
    // for bytes no check covers.
    if (r.kind == PackCheckKind::Crc32Ends && !GzipIsWhole(file, p))
      throw Error("pack \"" + p.Name +
                  "\": its gzip data does not expand whole (CRC-32 or length differs); the "
                  "installer would report a damaged download");
    packs.push_back(std::move(r));
  }
  const PackMarkers& markers = Markers();
  return markers.start + '\x40' + std::string(kPackRecordName) + '\n' + FormatPackRecord(packs) +
         markers.end;
}

}  // namespace kx::tools
