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

  std::string name;
  std::string data;
  char type;
  std::string sizeField;  // octal text for the size field; empty: from data
  bool breakChecksum = false;
  std::string linkTarget;
};

// One 512-byte header block with a correct checksum (unless broken on purpose).
std::string TarHeader(const TarEntrySpec& e);
// Header, data and zero filler.
std::string TarEntry(const TarEntrySpec& e);
// Two zero blocks.
std::string TarEnd();

}  // namespace kx::test
