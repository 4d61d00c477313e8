// A sequential reader of tar archives in the older 345-byte header layout.
//
// Header block, 512 bytes; bytes 345 to 511 are ignored:
//   offset width field             read as
//     0    100  entry name         text up to the first NUL
//   100      8  mode               octal
//   108      8  owner id           octal
//   116      8  group id           octal
//   124     12  data size          octal, 64-bit
//   136     12  modification time  octal, seconds since 1970, 32-bit signed
//   148      8  header checksum    octal; sum of bytes 0..344 with this field as blanks
//   156      1  type flag          see EntryTypeFor
//   157    100  link target        text
//   257      8  format tag         text, trimmed (magic and version)
//   265     32  owner name         text
//   297     32  group name         text
//   329      8  device major       octal
//   337      8  device minor       octal
//   345    155  name prefix        text, joined before the name with "/" when
//                                  bytes 257..262 are "ustar\0"
// Data follows the header, padded with zeros to a multiple of 512 bytes.
//
// A size field whose first byte has its top bit set holds a big-endian
// binary number in the rest of the field (base-256, as GNU tar writes sizes
// of 8 GiB and more). Header blocks that describe the entry after them are
// consumed by ReadNextHeader, never returned:
//   "x"  pax records "LEN key=value\n": "path" (UTF-8), "linkpath" and
//        "size" (decimal) replace the next header's fields; other keys are
//        passed over; a malformed record is damaged data.
//   "g"  pax global records: passed over.
//   "L"  GNU long name, "K" GNU long link target: the data, up to its first NUL.
// Sparse entries ("S", or pax "GNU.sparse." keys) are refused as damaged
// data: their stored bytes are not the file.
#pragma once

#include <cstdint>
#include <string>

#include "archive/byte_source.h"
#include "archive/progress.h"
#include "platform/file_io.h"

namespace kx {

class FileCloser;

constexpr int32_t kTarBlock = 512;
constexpr int32_t kTarHeaderUsed = 345;
// The most bytes of pax records or of a GNU long name taken for one entry: a
// Windows path of 32,767 UTF-16 units is at most about 96 KiB of UTF-8.
constexpr int64_t kTarMaxExtendedBytes = 1 << 20;

enum TarEntryType : uint8_t {
  tetRegular = 0,
  tetLink,
  tetSymbolicLink,
  tetCharFile,
  tetBlockFile,
  tetDirectory,
  tetFifo,
  tetContiguous,
  tetDirDump,
  tetMultivol,
  tetVolumeHeader,
};

// AccessBits flags: owner, group, others, each read / write / execute.
enum : uint16_t {
  tarOwnerRead = 1, tarOwnerWrite = 2, tarOwnerExec = 4,
  tarGroupRead = 8, tarGroupWrite = 16, tarGroupExec = 32,
  tarOtherRead = 64, tarOtherWrite = 128, tarOtherExec = 256,
};
// SpecialBits flags.
enum : uint8_t { tarSetUid = 1, tarSetGid = 2, tarSaveText = 4 };

struct TTarDirRec {
  std::string EntryName;     // "/" separators as stored
  int64_t DataSize = 0;
  double ModifiedAt = 0;     // days since 1899-12-30
  uint16_t AccessBits = 0;
  TarEntryType EntryType = tetRegular;
  std::string LinkTarget;
  int32_t OwnerId = 0;
  int32_t GroupId = 0;
  std::string OwnerName;
  std::string OwnerGroup;
  bool HeaderSumOk = false;
  uint8_t SpecialBits = 0;
  std::string FormatTag;
  int32_t DeviceMajor = 0;
  int32_t DeviceMinor = 0;
  int64_t HeaderOffset = 0;
};

TarEntryType EntryTypeFor(char typeFlag);
const char* EntryTypeName(TarEntryType type);
bool EntryTypeCarriesData(TarEntryType type);
// An octal field as the reader sees it: up to the first NUL, trimmed, digits
// up to the first blank, each merged in as (value << 3) | (byte - '0').
int64_t ParseTarOctal(const char* field, size_t width);
// A size field: octal as above, or base-256 when the top bit of its first
// byte is set; -1 for a base-256 value below 0 or past 63 bits.
int64_t ParseTarSize(const unsigned char* field, size_t width);
// Fills `entry` from one header block (offset and checksum included).
void ParseTarHeader(const unsigned char* block, int64_t headerOffset, TTarDirRec& entry);

class TTarArchive {
 public:
  // A file the write buffer holds whole (file_io.h).
  static constexpr int64_t kWholeFileBytes = 64 * 1024;

  // Opens the archive; raises Error when it cannot be opened.
  TTarArchive(const std::string& fileName, bool denyWrite);
  // Reads `source` front to back; Rewind and SeekArchive work only where the
  // source can seek.
  explicit TTarArchive(ByteSource& source);
  virtual ~TTarArchive() = default;
  TTarArchive(const TTarArchive&) = delete;
  TTarArchive& operator=(const TTarArchive&) = delete;

  void Rewind();
  void SeekArchive(int64_t offset);
  // Raises DamagedData for a malformed extended header, one the archive ends
  // after, or a sparse entry.
  bool ReadNextHeader(TTarDirRec& entry);
  // Copies the current entry's data; raises DamagedData when the data runs
  // past the end of the archive, Error when the target cannot be written.
  void CopyEntryData(File& target);
  // The same into a new file, which is removed again when the copy fails.
  void SaveEntryToFile(const std::string& fileName);
  // The same, but the written file is closed by `closer`, and one of at most
  // kWholeFileBytes is handed to it whole, to be made there too.
  void SaveEntryToFile(const std::string& fileName, FileCloser& closer);
  // Told the archive position of its size as headers and data go by.
  void SetProgress(TProgress* progress) { progress_ = progress; }

 private:
  // `targetName` names the target in a write error.
  void CopyData(File& target, const std::string& targetName);
  // `count` bytes of the current entry's data, all or DamagedData.
  void ReadData(void* buffer, int32_t count);
  // Passes over the padding after the current entry's data.
  void SkipPadding();
  // Reads until `count` bytes are in or the source ends; the bytes read.
  int32_t ReadFully(void* buffer, int32_t count);
  // Passes over the rest of the current entry's data and filler; false when
  // the archive ends first.
  bool SkipRest();
  // The data of an extended header block (`entry` as parsed from it), whole.
  std::string ReadExtendedData(const TTarDirRec& entry);

  File file_;            // open when the archive is a file of its own
  FileSource fileSource_{file_};
  ByteSource& source_;
  int64_t position_ = 0;  // bytes of the archive read or passed over
  int64_t bytesToGo_ = 0;
  TProgress* progress_ = nullptr;
};

}  // namespace kx
