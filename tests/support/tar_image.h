// Hand-made tar archives for the cases the real tools will not write.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace kx::test {

struct TarEntrySpec {
  explicit TarEntrySpec(std::string n, std::string d = "", char t = '0')
      : name(std::move(n)), data(std::move(d)), type(t) {}
  TarEntrySpec& Size(std::string octal) { sizeField = std::move(octal); return *this; }
  TarEntrySpec& BrokenChecksum() { breakChecksum = true; return *this; }
  TarEntrySpec& Link(std::string target) { linkTarget = std::move(target); return *this; }
  TarEntrySpec& Prefix(std::string p) { prefix = std::move(p); return *this; }

  std::string name;
  std::string data;
  char type;
  std::string sizeField;  // octal text for the size field; empty: from data
  bool breakChecksum = false;
  std::string linkTarget;
  std::string prefix;  // the ustar name prefix at 345
};

// One 512-byte header block with a correct checksum (unless broken on purpose).
std::string TarHeader(const TarEntrySpec& e);
// Header, data and zero filler.
std::string TarEntry(const TarEntrySpec& e);
// Two zero blocks.
std::string TarEnd();

// One pax record, "LEN key=value\n", its length counted the way pax does.
std::string PaxRecord(const std::string& key, const std::string& value);
// An extended header entry ("x" for the next entry, "g" global) holding `records`.
std::string PaxEntry(const std::string& records, char type = 'x');
// A GNU long name ("L") or long link target ("K") entry, as GNU tar writes it.
std::string GnuLongEntry(const std::string& name, char type = 'L');
// A size field holding `value` in base-256, as GNU tar writes large sizes.
std::string Base256Size(uint64_t value);

}  // namespace kx::test
