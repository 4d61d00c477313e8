/*
 * Builds byte strings shaped like installer files for tests. These cover pack records listing each
 * pack's CRC-32 and sizes, packs framed by start and end markers, a minimal PE header and an
 * appended certificate table. RecordedPayload and RecordedPayloadOf put the record pack first,
 * then each pack in input order. Sign appends to an image such as PeImage builds and points the
 * header's certificate entry at the appended table.
 */
#include "tests/support/installer_image.h"

#include <zlib.h>

#include <cstdio>

#include "core/pack_format.h"

namespace kx::test {

namespace {

// The PE header sits at offset 64, and kOptionalAt = 64 + 4 + 20 = 88 skips its 4-byte signature
// and the 20-byte file header.
constexpr int32_t kPeAt = 64;
constexpr int32_t kOptionalAt = kPeAt + 4 + 20;

// Little-endian writes into bytes that already exist; at plus the width must lie inside s.
void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t Crc(const std::string& s) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

// Taken by value so lowercasing leaves the caller's name alone; "A.STZ" counts, and names under 4
// characters never do.
bool IsGzipName(std::string name) {
  for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  const std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : "";
  return ext == ".stz" || ext == ".sgz";
}

}  // namespace

std::string RecordText(const std::vector<NamedData>& packs) {
  std::string text = "kx-pack-record 1\n";
  for (const auto& [name, data] : packs) {
    // A gzip pack's first and last 64 bytes; every byte of the others.
    const bool ends = IsGzipName(name);
    // For a 200-byte gzip pack the CRC covers bytes 0–63 and 136–199; at 128 bytes or fewer it
    // covers every byte.
    const std::string covered = ends && data.size() > 128
                                    ? data.substr(0, 64) + data.substr(data.size() - 64)
                                    : data;
    // Eight hex digits plus the terminator.
    char hex[9];
    snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(Crc(covered)));
    text += std::string(ends ? "crc32-ends " : "crc32 ") + hex + " " + std::to_string(data.size()) +
            " " + name + "\n";
  }
  return text + "end kx-pack-record\n";
}

std::string RecordText2(const std::vector<RecordedData>& packs) { return RecordTextOf(2, packs); }
std::string RecordText3(const std::vector<RecordedData>& packs) { return RecordTextOf(3, packs); }

std::string RecordTextOf(int version, const std::vector<RecordedData>& packs) {
  std::string text = "kx-pack-record " + std::to_string(version) + "\n";
  for (const RecordedData& p : packs) {
    const std::string& d = p.data;
    const std::string covered = p.ends && d.size() > 128 ? d.substr(0, 64) + d.substr(d.size() - 64) : d;
    char hex[9];
    snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(Crc(covered)));
    // A negative expanded means the data size, and a negative delivered means expanded: version 2
    // with 10 bytes and both at -1 writes sizes 10 10, and version 3 adds a third 10.
    const int64_t expanded = p.expanded < 0 ? static_cast<int64_t>(d.size()) : p.expanded;
    const int64_t delivered = p.delivered < 0 ? expanded : p.delivered;
    text += std::string(p.ends ? "crc32-ends " : "crc32 ") + hex + " " + std::to_string(d.size()) +
            " " + std::to_string(expanded) +
            (version >= 3 ? " " + std::to_string(delivered) : std::string()) + " " + p.name + "\n";
  }
  return text + "end kx-pack-record\n";
}

std::string RecordedPayload2(const std::vector<RecordedData>& packs) {
  return RecordedPayloadOf(2, packs);
}
std::string RecordedPayload3(const std::vector<RecordedData>& packs) {
  return RecordedPayloadOf(3, packs);
}

std::string RecordedPayloadOf(int version, const std::vector<RecordedData>& packs) {
  std::string s = Pack("kx-pack-record\n", RecordTextOf(version, packs));
  for (const RecordedData& p : packs) s += Pack(p.name + "\n", p.data);
  return s;
}

std::string RecordPack(const std::vector<NamedData>& packs) {
  return Pack("kx-pack-record\n", RecordText(packs));
}

std::string Packs(const std::vector<NamedData>& packs) {
  std::string s;
  for (const auto& [name, data] : packs) s += Pack(name + "\n", data);
  return s;
}

std::string RecordedPayload(const std::vector<NamedData>& packs) {
  return RecordPack(packs) + Packs(packs);
}

std::string StartMarker() { return Markers().start; }
std::string EndMarker() { return Markers().end; }

std::string PeImage(const PeOptions& o) {
  // Zeroes the first 88 + 224 = 312 bytes, so imageSize must be at least 312; the rest keeps the
  // '\xCC' filler.
  std::string s(static_cast<size_t>(o.imageSize), '\xCC');
  std::fill(s.begin(), s.begin() + kOptionalAt + 224, '\0');
  s[0] = 'M';
  s[1] = 'Z';
  Put32(s, 0x3C, kPeAt);
  s.replace(kPeAt, 4, std::string("PE\0\0", 4));
  Put16(s, kPeAt + 4, 0x14C);  // i386
  Put16(s, kPeAt + 4 + 16, o.optionalHeaderSize);
  Put16(s, kOptionalAt, o.magic);
  Put32(s, kOptionalAt + 92, o.directoryCount);
  return s;
}

std::string Pack(const std::string& nameLine, const std::string& data, bool endMarker) {
  // Start marker, one '\x40' byte, the name line with its newline, the data, then the end marker
  // unless endMarker is false.
  return StartMarker() + '\x40' + nameLine + data + (endMarker ? EndMarker() : "");
}

void SetCertificateOffset(std::string& file, int32_t offset) {
  // Offset and size go 128 and 132 bytes past the optional header's start; the size written is
  // always 64, whatever table follows.
  Put32(file, kOptionalAt + 128, static_cast<uint32_t>(offset));
  Put32(file, kOptionalAt + 132, 64);
}

std::string Sign(std::string file, int filler, int32_t tableSize) {
  // The offset is the size after padding: a 1000-byte file with filler 8 gets offset 1008 and ends
  // 1008 plus tableSize bytes long.
  file.append(static_cast<size_t>(filler), '\0');
  SetCertificateOffset(file, static_cast<int32_t>(file.size()));
  file.append(static_cast<size_t>(tableSize), '\x5A');
  return file;
}

}  // namespace kx::test
