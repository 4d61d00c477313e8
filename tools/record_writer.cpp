/*
 * Builds the integrity record pack for an installer that has none, and supplies the block reading
 * and gzip header test that verify shares. RecordPackFor opens the installer and reads its pack
 * table. For each pack it picks a checksum kind and the recorded lengths from the matching
 * PackFacts. It then streams the pack through ReadPackBlocks into a PackSum. The result is the
 * formatted record, framed by the start marker, a separator byte, the record's name line and the
 * end marker.
 */
#include "tools/record_writer.h"

#include <vector>

#include "core/codec_packs.h"
#include "core/pack_record.h"
#include "tools/installer_reader.h"

namespace kx::tools {

namespace {

// Each pack is read and summed in blocks of this many bytes.
constexpr int32_t kBlock = 64 * 1024;

// The gzip header's flag bits (RFC 1952).
constexpr unsigned char kHeaderCrc = 0x02, kExtra = 0x04, kName = 0x08, kComment = 0x10;
// Magic (2 bytes), method, flags, modification time (4), extra flags and OS: the part every gzip
// member header has.
constexpr size_t kFixedHeader = 10;

// The length of the gzip member header at the start of `bytes`, or 0 when it
// does not end within them.
size_t GzipHeaderLength(const std::string& bytes) {
  // Too short for the fixed part, or without the gzip magic in bytes 0 and 1: no header.
  if (bytes.size() < kFixedHeader || static_cast<unsigned char>(bytes[0]) != 0x1F ||
      static_cast<unsigned char>(bytes[1]) != 0x8B)
    return 0;
  const unsigned char flags = static_cast<unsigned char>(bytes[3]);
  size_t at = kFixedHeader;
  if (flags & kExtra) {
    if (bytes.size() < at + 2) return 0;
    // FEXTRA is a 2-byte little-endian length followed by that many bytes. For example, length
    // bytes 0x06 0x00 move `at` from 10 to 18.
    at += 2 + (static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
  }
  // The name comes before the comment, as RFC 1952 orders them. Each ends at its NUL, searched
  // from where the previous field ended.
  for (unsigned char text : {kName, kComment}) {
    if (!(flags & text)) continue;
    const size_t nul = bytes.find('\0', at);
    if (nul == std::string::npos) return 0;
    at = nul + 1;
  }
  // The 2-byte header CRC may run past the bytes read; the next line catches that.
  if (flags & kHeaderCrc) at += 2;
  // A header that ends exactly at the last byte read still counts as within.
  return at <= bytes.size() ? at : 0;
}

}  // namespace

bool GzipHeaderWithin(const std::string& path, int64_t limit) {
  File file = File::OpenRead(path);
  std::string head(static_cast<size_t>(limit), '\0');
  // A file that cannot be opened, or yields no bytes, has no header within the limit. A shorter
  // file is judged on the bytes it has.
  const int32_t n = file.IsOpen() ? file.Read(head.data(), static_cast<int32_t>(limit)) : -1;
  if (n <= 0) return false;
  head.resize(static_cast<size_t>(n));
  return GzipHeaderLength(head) != 0;
}

void ReadPackBlocks(File& file, const TExtraPack& p, const CopyObserver& observer) {
  // Turns ReadPackData's outcome into an error that names the pack. On kWhole, every block has
  // already reached `observer`.
  switch (ReadPackData(p, file, kBlock, observer)) {
    case PackRead::kWhole: return;
    case PackRead::kUnreadable: throw Error("cannot read pack \"" + p.Name + "\"");
    case PackRead::kCutShort: throw Error("cannot read pack \"" + p.Name + "\": the file is cut short");
  }
}

std::string RecordPackFor(const std::string& path, const std::vector<PackFacts>& facts) {
  File file = File::OpenRead(path);
  if (!file.IsOpen()) throw Error(path + ": cannot be read: " + LastErrorText());
  const InstallerPacks installer = ReadInstallerPacks(file, path);
  // A second record is refused rather than added beside the first.
  if (installer.record.present()) throw Error(path + ": already carries an integrity record");
  // Facts are matched to packs by index, so the two counts must agree.
  if (installer.packs.size() != facts.size()) throw Error(path + ": the packs are not as planned");
  PackRecord record;
  for (size_t i = 0; i < installer.packs.size(); ++i) {
    const TExtraPack& p = installer.packs[i];
    // Only a gzip-named pack that the builder knows is a single member gets Crc32Ends; every other
    // pack is summed in full.
    const bool ends = IsGzipPackName(p.Name) && facts[i].oneGzipMember;
    const bool expanded = CodecPackKindOf(p.Name) != nullptr;
    // A codec pack must come with its expanded length; any other pack records its own length as
    // expanded.
    if (expanded && facts[i].expanded == kUnknownLength)
      throw Error("pack \"" + p.Name + "\": its expanded length is not known");
    RecordedPack r{ends ? PackCheckKind::Crc32Ends : PackCheckKind::Crc32, 0, PackLength(p),
                   expanded ? facts[i].expanded : PackLength(p), p.Name};
    // Only a tar pack takes its delivered bytes from the facts; any other pack delivers what it
    // expands to.
    r.delivered = HoldsTarPack(p.Name) ? facts[i].delivered : r.expanded;
    PackSum sum(r.kind, r.length);
    // The block's offset goes along with its bytes, which PackSum needs to sum the ends of a
    // Crc32Ends pack.
    ReadPackBlocks(file, p, [&sum](int64_t at, const char* data, int32_t size) {
      sum.Add(at, data, static_cast<size_t>(size));
    });
    r.checksum = sum.Value();
    record.packs.push_back(std::move(r));
  }
  const PackMarkers& markers = Markers();
  return markers.start + '\x40' + std::string(kPackRecordName) + '\n' + FormatPackRecord(record) +
         markers.end;
}

}  // namespace kx::tools
