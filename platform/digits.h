// Numbers as zero-padded digits, for generated names and log stamps. The C
// library's printf family would do it, but its formatter (with floating
// point) is about 28 KB of every installer.
#pragma once

#include <cstdint>
#include <string>

namespace kx {

// `value` in `base` (10 or 16, upper-case letters), at least `width` digits:
// padded with zeros, never cut.
inline std::string Digits(uint64_t value, int width, unsigned base = 10) {
  std::string out;
  do {
    out.insert(out.begin(), "0123456789ABCDEF"[value % base]);
    value /= base;
  } while (value != 0);
  if (static_cast<int>(out.size()) < width) out.insert(0, width - out.size(), '0');
  return out;
}

}  // namespace kx
