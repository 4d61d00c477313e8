// Hand-made installer files: a minimal PE32 header, packs, an optional
// certificate table. Small enough to show every offset a test cares about.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kx::test {

struct PeOptions {
  uint16_t optionalHeaderSize = 224;
  uint16_t magic = 0x10B;
  uint32_t directoryCount = 16;
  int32_t imageSize = 1024;  // header plus filler: the "program image"
};

// The program image alone; the certificate table entry is left zero.
std::string PeImage(const PeOptions& options = {});

// "PCK_START", the separator, `nameLine` verbatim (bring your own LF), data,
// and "PCK_END" when `endMarker`.
std::string Pack(const std::string& nameLine, const std::string& data, bool endMarker = true);

// Appends `filler` zero bytes and a certificate table to `file`, and points
// data directory entry 4 of its header at that table.
std::string Sign(std::string file, int filler, int32_t tableSize = 64);

// Points data directory entry 4 at `offset` without appending anything.
void SetCertificateOffset(std::string& file, int32_t offset);

// The integrity record for (name, data) packs, worked out here from zlib's
// CRC-32: its text alone, its whole pack, and its pack followed by those packs.
// Version 1 (as earlier builders wrote it) sums every gzip pack at its ends.
using NamedData = std::pair<std::string, std::string>;
std::string RecordText(const std::vector<NamedData>& packs);
std::string RecordPack(const std::vector<NamedData>& packs);
std::string RecordedPayload(const std::vector<NamedData>& packs);

// A version 2 record: each pack's expanded length and whether it is summed
// at its ends alone.
struct RecordedData {
  std::string name;
  std::string data;
  int64_t expanded = -1;  // -1: the pack's own length
  bool ends = false;      // "crc32-ends"
  int64_t delivered = -1;  // version 3: -1 for the expanded length
};
std::string RecordText2(const std::vector<RecordedData>& packs);
std::string RecordText3(const std::vector<RecordedData>& packs);
std::string RecordTextOf(int version, const std::vector<RecordedData>& packs);
// The record's pack followed by the packs.
std::string RecordedPayload2(const std::vector<RecordedData>& packs);
std::string RecordedPayload3(const std::vector<RecordedData>& packs);
std::string RecordedPayloadOf(int version, const std::vector<RecordedData>& packs);
// The (name, data) packs one after another, each with its end marker.
std::string Packs(const std::vector<NamedData>& packs);

std::string StartMarker();
std::string EndMarker();

}  // namespace kx::test
