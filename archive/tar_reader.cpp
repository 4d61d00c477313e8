/*
 * Reads a tar archive header by header from a ByteSource, which is either a file this class opens
 * itself or a source the caller owns. ReadNextHeader parses each header block and folds pax 'x'
 * records and GNU 'L'/'K' names into the entry that follows them. It passes over 'g' headers and
 * volume labels, and it refuses sparse entries. It leaves the entry's data size in bytesToGo_. The
 * caller then copies that data with CopyEntryData or SaveEntryToFile, or leaves it, and the next
 * ReadNextHeader skips whatever is left plus its padding through SkipRest. position_ counts only
 * the bytes that were read or skipped successfully. Damage throws DamagedData, and a target that
 * cannot be created or written throws Error.
 */
#include "archive/tar_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/file_closer.h"
#include "platform/new_file.h"
#include "platform/utf8.h"

namespace kx {

namespace {

// Stops at the first NUL, or takes all `width` bytes when the field has none.
std::string TextField(const unsigned char* field, size_t width) {
  const auto* p = reinterpret_cast<const char*>(field);
  return std::string(p, strnlen(p, width));
}

// Any byte at or below 0x20 counts as blank, control characters included. Bytes above 0x7F are
// kept because each byte is compared as unsigned.
std::string TrimBlanks(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
  return s.substr(b, e - b);
}

int64_t Octal(const unsigned char* block, size_t offset, size_t width) {
  return ParseTarOctal(reinterpret_cast<const char*>(block) + offset, width);
}

// Rounds up to the next multiple of kTarBlock, so 0 stays 0 and kTarBlock + 1 becomes 2 *
// kTarBlock. A value near INT64_MAX would overflow here, which is why kMaxBlockedSize exists.
int64_t RoundUpToBlock(int64_t n) { return (n + kTarBlock - 1) / kTarBlock * kTarBlock; }

// Puts the nine permission bits in reverse order, with owner read (0400) in bit 0 and other
// execute (01) in bit 8. For mode 0644 the bits set are 0, 1, 3 and 6, which gives 75.
uint16_t AccessBitsFrom(int64_t mode) {
  static const int kModeBits[9] = {0400, 0200, 0100, 040, 020, 010, 04, 02, 01};
  uint16_t bits = 0;
  for (int i = 0; i < 9; ++i)
    if (mode & kModeBits[i]) bits |= static_cast<uint16_t>(1u << i);
  return bits;
}

uint8_t SpecialBitsFrom(int64_t mode) {
  uint8_t bits = 0;
  if (mode & 04000) bits |= tarSetUid;
  if (mode & 02000) bits |= tarSetGid;
  if (mode & 01000) bits |= tarSaveText;
  return bits;
}

// Bytes 148 to 155 hold the stored checksum, so they are summed as eight blanks, the way the
// writer summed them before filling the field in.
unsigned SumOf(const unsigned char* block, int count) {
  unsigned sum = 0;
  for (int i = 0; i < count; ++i) sum += (i >= 148 && i < 156) ? 0x20 : block[i];
  return sum;
}

// The older layout sums its 345 bytes; ustar writers sum the whole block,
// which differs once the name prefix is used.
bool ChecksumMatches(const unsigned char* block, int64_t stored) {
  // Only the low 16 bits of either sum are compared, so a stored value with higher bits set never
  // matches.
  const uint64_t want = static_cast<uint64_t>(stored) & 0xFFFF;
  return (SumOf(block, kTarHeaderUsed) & 0xFFFF) == want ||
         (SumOf(block, kTarBlock) & 0xFFFF) == want;
}

// Needs "ustar" followed by a NUL. A magic followed by blanks fails this test, so byte 345 is not
// read as a name prefix for such headers.
bool HasUstarMagic(const unsigned char* block) {
  return std::memcmp(block + 257, "ustar\0", 6) == 0;
}

// What the extended headers before an entry said about it.
struct Extended {
  // `any` records that some extended header came before the entry, so an archive that ends before
  // that entry is damaged.
  bool any = false;
  bool hasPath = false, hasLink = false, hasSize = false, sparse = false;
  std::string path, link;
  int64_t size = 0;
};

[[noreturn]] void Damaged(const std::string& what) {
  throw DamagedData("Tar archive is damaged: " + what + ".");
}

// A decimal pax number: digits only, within 63 bits; -1 when it is not one.
int64_t PaxDecimal(const std::string& text) {
  // At most 18 digits stays below 10^18, which fits in 63 bits, so the loop cannot overflow.
  // Leading zeros are accepted.
  if (text.empty() || text.size() > 18) return -1;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// An empty path or linkpath clears its flag, so the header's own field stands. A later record of
// the same key replaces an earlier one. Keys not named here are ignored.
void TakePaxRecord(const std::string& key, const std::string& value, Extended& x) {
  if (key == "path") {
    if (!IsUtf8(value)) Damaged("an extended header holds a path that is not UTF-8");
    x.hasPath = !value.empty();
    x.path = value;
  } else if (key == "linkpath") {
    x.hasLink = !value.empty();
    x.link = value;
  } else if (key == "size") {
    x.size = PaxDecimal(value);
    if (x.size < 0) Damaged("an extended header holds a size that is not a number");
    x.hasSize = true;
  } else if (key.compare(0, 11, "GNU.sparse.") == 0) {
    x.sparse = true;
  }
}

// Records "LEN key=value\n", LEN counting the whole record in decimal.
void ParsePaxRecords(const std::string& data, Extended& x) {
  size_t at = 0;
  while (at < data.size()) {
    const size_t blank = data.find(' ', at);
    if (blank == std::string::npos) Damaged("an extended header record has no length");
    const int64_t length = PaxDecimal(data.substr(at, blank - at));
    // The shortest record is the length's digits, a blank, a one-letter key, '=' and '\n'. "5
    // k=\n" is exactly 5 bytes.
    const int64_t least = static_cast<int64_t>(blank - at) + 4;  // "N k=\n"
    if (length < least || static_cast<uint64_t>(length) > data.size() - at)
      Damaged("an extended header record has a wrong length");
    const size_t end = at + static_cast<size_t>(length);
    if (data[end - 1] != '\n') Damaged("an extended header record does not end its line");
    // The value runs from after the first '=' up to the newline, so it may itself contain '='.
    const std::string record = data.substr(blank + 1, end - 1 - (blank + 1));
    const size_t eq = record.find('=');
    if (eq == std::string::npos || eq == 0) Damaged("an extended header record has no key");
    TakePaxRecord(record.substr(0, eq), record.substr(eq + 1), x);
    at = end;
  }
}

// With no NUL in the data, find returns npos and the whole string is kept.
std::string UpToNul(const std::string& data) { return data.substr(0, data.find('\0')); }

// Applies what extended headers said to the entry that follows them.
void ApplyExtended(const Extended& x, TTarDirRec& e) {
  // Only fields that a record actually set replace the header's own values.
  if (x.hasPath) e.EntryName = x.path;
  if (x.hasLink) e.LinkTarget = x.link;
  if (x.hasSize) e.DataSize = x.size;
}

bool IsExtendedFlag(unsigned char flag) {
  return flag == 'x' || flag == 'g' || flag == 'L' || flag == 'K';
}

// The most a size may be and still be rounded up to a whole block.
constexpr int64_t kMaxBlockedSize = INT64_MAX - (kTarBlock - 1);

// A size whose data and filler no 64-bit position can pass over (a
// base-256 field near 2^63, or one read as negative) is damage, not an end.
void RefuseUnblockableSize(const TTarDirRec& entry, unsigned char flag) {
  // The size only matters for entries whose data blocks follow. ParseTarSize returns -1 for
  // negative or overflowing base-256 fields, and such sizes land here as damage.
  const bool data = IsExtendedFlag(flag) || EntryTypeCarriesData(entry.EntryType);
  if (data && (entry.DataSize < 0 || entry.DataSize > kMaxBlockedSize))
    Damaged("the entry \"" + entry.EntryName + "\" has a size no archive can hold");
}

}  // namespace

// 'S', 'x', 'g', 'L' and 'K' also fall to tetRegular. ReadNextHeader handles those flags itself
// before the type is used.
TarEntryType EntryTypeFor(char flag) {
  switch (flag) {
    case '1': return tetLink;
    case '2': return tetSymbolicLink;
    case '3': return tetCharFile;
    case '4': return tetBlockFile;
    case '5': return tetDirectory;
    case '6': return tetFifo;
    case '7': return tetContiguous;
    case 'D': return tetDirDump;
    case 'M': return tetMultivol;
    case 'V': return tetVolumeHeader;
    default: return tetRegular;  // NUL, "0" and anything unknown
  }
}

const char* EntryTypeName(TarEntryType type) {
  static const char* const kNames[] = {"Regular", "Link", "Symbolic Link", "Char File",
                                       "Block File", "Directory", "FIFO File", "Contiguous",
                                       "Dir Dump", "Multivol", "Volume Header"};
  // Indexes kNames by the enum's value, and any value past tetVolumeHeader reads as "Regular".
  return type <= tetVolumeHeader ? kNames[type] : "Regular";
}

// Links, directories, FIFOs and labels have no data blocks even when their size field is not zero.
// Device files are counted as carrying data.
bool EntryTypeCarriesData(TarEntryType type) {
  switch (type) {
    case tetLink: case tetSymbolicLink: case tetDirectory: case tetFifo: case tetVolumeHeader:
      return false;
    default:
      return true;
  }
}

// A set high bit marks base-256. Bit 0x40 is the sign, and the low six bits of the first byte and
// every later byte form a big-endian number. The check before each shift keeps the result within
// 63 bits. For example, 0x80 followed by ten zero bytes and a final 0x05 gives 5.
int64_t ParseTarSize(const unsigned char* field, size_t width) {
  if (!(field[0] & 0x80))
    return ParseTarOctal(reinterpret_cast<const char*>(field), width);
  if (field[0] & 0x40) return -1;  // negative
  uint64_t value = field[0] & 0x3F;
  for (size_t i = 1; i < width; ++i) {
    if (value >> 55) return -1;  // would pass 63 bits
    value = (value << 8) | field[i];
  }
  return static_cast<int64_t>(value);
}

// The digits run until the first blank or NUL left after trimming, so "0000644 " gives 0644, which
// is 420.
int64_t ParseTarOctal(const char* field, size_t width) {
  const std::string text = TrimBlanks(std::string(field, strnlen(field, width)));
  uint64_t value = 0;  // unsigned: the merge may shift bits out at the top
  for (char c : text) {
    if (c == ' ' || c == '\0') break;
    const int digit = static_cast<unsigned char>(c) - '0';  // not validated
    value = (value << 3) | static_cast<uint64_t>(static_cast<int64_t>(digit));
  }
  return static_cast<int64_t>(value);
}

// The fields are read at fixed offsets. The name is joined with the prefix at 345 only when the
// ustar magic is present and the prefix is not empty. The time in seconds is divided by 86400 and
// added to a fixed day base, so 86400 seconds adds 1.0. A checksum mismatch is only recorded in
// HeaderSumOk, never refused here.
void ParseTarHeader(const unsigned char* b, int64_t headerOffset, TTarDirRec& e) {
  e = TTarDirRec();
  e.HeaderOffset = headerOffset;
  e.EntryName = TextField(b, 100);
  if (HasUstarMagic(b) && b[345] != 0) e.EntryName = TextField(b + 345, 155) + "/" + e.EntryName;
  const int64_t mode = Octal(b, 100, 8);
  e.AccessBits = AccessBitsFrom(mode);
  e.SpecialBits = SpecialBitsFrom(mode);
  e.OwnerId = static_cast<int32_t>(Octal(b, 108, 8));
  e.GroupId = static_cast<int32_t>(Octal(b, 116, 8));
  e.DataSize = ParseTarSize(b + 124, 12);
  const int32_t seconds = static_cast<int32_t>(Octal(b, 136, 12));
  e.ModifiedAt = 25569.0 + seconds / 86400.0;
  e.EntryType = EntryTypeFor(static_cast<char>(b[156]));
  e.LinkTarget = TextField(b + 157, 100);
  e.FormatTag = TrimBlanks(TextField(b + 257, 8));
  e.OwnerName = TextField(b + 265, 32);
  e.OwnerGroup = TextField(b + 297, 32);
  e.DeviceMajor = static_cast<int32_t>(Octal(b, 329, 8));
  e.DeviceMinor = static_cast<int32_t>(Octal(b, 337, 8));
  e.HeaderSumOk = ChecksumMatches(b, Octal(b, 148, 8));
}

TTarArchive::TTarArchive(const std::string& fileName, bool denyWrite)
    : file_(File::OpenRead(fileName, denyWrite)), fileSource_(file_), source_(fileSource_) {
  // A file that cannot be opened throws before Rewind, so no reading starts.
  if (!file_.IsOpen()) throw Error("Cannot open file \"" + fileName + "\". " + LastErrorText());
  Rewind();
}

TTarArchive::TTarArchive(ByteSource& source) : source_(source) {}

// position_ moves only when the seek succeeded. Clearing bytesToGo_ keeps the next header read
// from skipping data that belongs to an entry before the rewind.
void TTarArchive::Rewind() {
  if (source_.SeekTo(0)) position_ = 0;
  bytesToGo_ = 0;
}

void TTarArchive::SeekArchive(int64_t offset) {
  if (source_.SeekTo(offset)) position_ = offset;
}

bool TTarArchive::SkipRest() {
  if (bytesToGo_ <= 0) return true;
  // A size past the end cannot be skipped; the archive simply ends there.
  const int64_t skip = RoundUpToBlock(bytesToGo_);
  // bytesToGo_ is cleared before the skip, so a failed skip is not tried again on the next call.
  bytesToGo_ = 0;
  if (!source_.Skip(skip)) return false;
  position_ += skip;
  return true;
}

std::string TTarArchive::ReadExtendedData(const TTarDirRec& entry) {
  if (entry.DataSize < 0 || entry.DataSize > kTarMaxExtendedBytes)
    Damaged("an extended header is " + std::to_string(entry.DataSize) + " bytes long");
  // The cap is checked first, so the cast to size_t and int32_t works on a bounded, non-negative
  // size.
  std::string data(static_cast<size_t>(entry.DataSize), '\0');
  const int32_t want = static_cast<int32_t>(data.size());
  if (ReadFully(&data[0], want) != want) Damaged("the archive ends inside an extended header");
  const int64_t filler = RoundUpToBlock(entry.DataSize) - entry.DataSize;
  // Filler cut off by the end fails the next header's read.
  if (source_.Skip(filler)) position_ += filler;
  return data;
}

bool TTarArchive::ReadNextHeader(TTarDirRec& entry) {
  Extended x;
  for (;;) {
    const bool more = SkipRest();
    const int64_t at = position_;
    unsigned char block[kTarBlock];
    // A first byte of zero marks the blocks that end the archive.
    if (!more || ReadFully(block, kTarBlock) != kTarBlock || block[0] == 0) {
      if (x.any) Damaged("the archive ends after an extended header");
      return false;
    }
    ReportProgress(progress_, source_.Done(), source_.Total());
    ParseTarHeader(block, at, entry);
    const unsigned char flag = block[156];
    RefuseUnblockableSize(entry, flag);
    if (flag == 'V') {
      // A volume label names the archive, not a file: passed over, as GNU
      // tar and bsdtar do, with what extended headers said of it.
      x = Extended();
      continue;
    }
    if (!IsExtendedFlag(flag)) {
      ApplyExtended(x, entry);
      if (flag == 'S' || x.sparse)
        throw DamagedData("Tar archive is damaged: the entry \"" + entry.EntryName +
                          "\" is a sparse file, whose stored bytes are not the file.");
      // Entries without data get zero, so a hard link's size field never makes SkipRest pass over
      // the next header.
      bytesToGo_ = EntryTypeCarriesData(entry.EntryType) ? entry.DataSize : 0;
      return true;
    }
    if (flag == 'g') {
      // bytesToGo_ is set here so that SkipRest, which skips data plus padding, passes over the
      // global header.
      bytesToGo_ = entry.DataSize;  // passed over whole, but never cut short
      if (!SkipRest()) Damaged("the archive ends inside an extended header");
      continue;
    }
    // A 'x' header followed by a '0' header takes two rounds. The first parses records into x, and
    // the second applies them to the file entry and returns it.
    const std::string data = ReadExtendedData(entry);
    x.any = true;
    if (flag == 'x') ParsePaxRecords(data, x);
    // When several 'L' headers come in a row, the last one wins.
    if (flag == 'L') x.path = UpToNul(data), x.hasPath = !x.path.empty();
    if (flag == 'K') x.link = UpToNul(data), x.hasLink = !x.link.empty();
  }
}

int32_t TTarArchive::ReadFully(void* buffer, int32_t count) {
  auto* p = static_cast<char*>(buffer);
  int32_t got = 0;
  // Stops at the first read returning zero or less, so the result may be short. position_ grows
  // only by what arrived.
  while (got < count) {
    const int32_t n = source_.Read(p + got, count - got);
    if (n <= 0) break;
    got += n;
  }
  position_ += got;
  return got;
}

void TTarArchive::CopyEntryData(File& target) { CopyData(target, "an extracted file"); }

void TTarArchive::CopyData(File& target, const std::string& targetName) {
  // bytesToGo_ stays at the full size through the loop, so SkipPadding can work out the padding
  // from it afterwards.
  if (bytesToGo_ == 0) return;
  // Negative sizes come from damaged headers: nothing to copy, nothing to skip.
  if (bytesToGo_ < 0) throw DamagedData("Tar archive is damaged: the data of an entry runs past its end.");
  char buffer[64 * 1024];
  for (int64_t left = bytesToGo_; left > 0;) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(left, sizeof buffer));
    ReadData(buffer, n);
    if (!target.Write(buffer, n)) throw Error("Cannot write " + targetName + ". " + LastErrorText());
    left -= n;
  }
  SkipPadding();
}

void TTarArchive::ReadData(void* buffer, int32_t count) {
  if (ReadFully(buffer, count) != count)
    throw DamagedData("Tar archive is damaged: the data of an entry runs past its end.");
  ReportProgress(progress_, source_.Done(), source_.Total());
}

void TTarArchive::SkipPadding() {
  // The padding after the last entry may be missing from a cut archive.
  const int64_t padding = RoundUpToBlock(bytesToGo_) - bytesToGo_;
  bytesToGo_ = 0;
  if (source_.Skip(padding)) position_ += padding;
}

void TTarArchive::SaveEntryToFile(const std::string& fileName) {
  // The target exists only after Commit. A throw from CopyData leaves the NewFile uncommitted.
  NewFile out(fileName);
  if (!out.IsOpen()) throw Error("Cannot create file \"" + fileName + "\". " + LastErrorText());
  CopyData(out.file(), "file \"" + fileName + "\"");
  if (!out.Commit()) throw Error("Cannot write file \"" + fileName + "\". " + LastErrorText());
}

void TTarArchive::SaveEntryToFile(const std::string& fileName, FileCloser& closer) {
  // Entries up to kWholeFileBytes are read into memory whole and handed to the closer. A size of
  // zero gives an empty vector and skips the read. Larger entries are streamed to a NewFile whose
  // handle goes to the closer.
  if (bytesToGo_ >= 0 && bytesToGo_ <= kWholeFileBytes) {
    std::vector<unsigned char> bytes(static_cast<size_t>(bytesToGo_));
    if (!bytes.empty()) ReadData(bytes.data(), static_cast<int32_t>(bytes.size()));
    SkipPadding();
    return closer.CreateWhole(fileName, std::move(bytes));
  }
  NewFile out(fileName);
  if (!out.IsOpen()) throw Error("Cannot create file \"" + fileName + "\". " + LastErrorText());
  CopyData(out.file(), "file \"" + fileName + "\"");
  closer.Close(fileName, out.Handover());
}

}  // namespace kx
