/*
 * Builds ustar tar bytes by hand, for archive shapes the real tools will not write. TarHeader
 * fills a zeroed 512-byte block field by field at the ustar offsets and then computes the
 * checksum. TarEntry adds the data padded to whole blocks, and TarEnd gives the two zero blocks
 * that close an archive. PaxRecord, PaxEntry, GnuLongEntry and Base256Size make the extension
 * forms, which callers wrap with TarEntry or pass to TarEntrySpec::Size.
 */
#include "tests/support/tar_image.h"

#include <cstdio>
#include <string>

namespace kx::test {

namespace {

// Overwrites at most `width` bytes and keeps the block at 512 bytes. Shorter text leaves the
// field's trailing zeros in place, and longer text is cut off.
void PutText(std::string& block, size_t at, size_t width, const std::string& text) {
  block.replace(at, std::min(width, text.size()), text.substr(0, width));
}

// Zero-padded octal with at least `digits` digits: a size of 5 with 11 digits gives "00000000005".
// The NUL after it comes from the zeroed block.
std::string OctalField(uint64_t value, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*llo", digits, static_cast<unsigned long long>(value));
  return buf;
}

}  // namespace

std::string TarHeader(const TarEntrySpec& e) {
  std::string b(512, '\0');
  PutText(b, 0, 100, e.name);
  PutText(b, 100, 8, "0000644");
  PutText(b, 108, 8, "0001750");
  PutText(b, 116, 8, "0001750");
  PutText(b, 124, 12, e.sizeField.empty() ? OctalField(e.data.size(), 11) : e.sizeField);
  PutText(b, 136, 12, "14707072520");
  b[156] = e.type;
  PutText(b, 157, 100, e.linkTarget);
  PutText(b, 257, 8, std::string("ustar\0" "00", 8));
  PutText(b, 265, 32, "builder");
  PutText(b, 297, 32, "staff");
  PutText(b, 345, 155, e.prefix);
  // The sum counts the eight checksum bytes as blanks (0x20), since the real checksum is not yet
  // written; every other byte is added unsigned.
  unsigned sum = 0;
  for (int i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? 0x20 : static_cast<unsigned char>(b[i]);
  // One too many, so a reader that checks the sum has to refuse this header.
  if (e.breakChecksum) sum += 1;
  // Six octal digits, then a NUL and a blank, fill the 8-byte field.
  PutText(b, 148, 8, OctalField(sum, 6) + std::string("\0 ", 2));
  return b;
}

std::string TarEntry(const TarEntrySpec& e) {
  std::string s = TarHeader(e) + e.data;
  // The outer % 512 gives whole blocks no padding. Five data bytes get 507 zeros, and 512 bytes
  // get none.
  s.append((512 - e.data.size() % 512) % 512, '\0');
  return s;
}

std::string TarEnd() { return std::string(1024, '\0'); }

std::string PaxRecord(const std::string& key, const std::string& value) {
  // The length counts its own digits. For key "path" and value "a", body is 8, and length 9
  // already satisfies 1 + 8 = 9, so the record is "9 path=a\n".
  const size_t body = key.size() + value.size() + 3;  // blank, "=", newline
  size_t length = body + 1;
  while (std::to_string(length).size() + body != length) ++length;
  return std::to_string(length) + " " + key + "=" + value + "\n";
}

std::string PaxEntry(const std::string& records, char type) {
  return TarEntry(TarEntrySpec("./PaxHeaders.1/entry", records, type));
}

std::string GnuLongEntry(const std::string& name, char type) {
  // The long name is the entry's data, followed by one NUL byte.
  return TarEntry(TarEntrySpec("././@LongLink", name + std::string(1, '\0'), type));
}

// The value goes big-endian into bytes 11 down to 1, lowest byte last. Byte 0 gets 0x80, the high
// bit that marks base-256 instead of octal.
std::string Base256Size(uint64_t value) {
  std::string field(12, '\0');
  for (int i = 11; i >= 1; --i, value >>= 8) field[i] = static_cast<char>(value & 0xFF);
  field[0] = static_cast<char>(0x80);
  return field;
}

}  // namespace kx::test
