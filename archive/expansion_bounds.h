// What is known of an expansion's result before it runs. An installer with
// an integrity record knows that each compressed pack is whole and what it
// expands to; one without knows neither.
#pragma once

#include <cstdint>

namespace kx {

constexpr int64_t kUnknownLength = -1;

struct ExpansionBounds {
  // The source must be exactly one stream of its codec, or several back to
  // back, and nothing else: for gzip, input that is not gzip is no longer
  // copied through, and bytes after the last member are no longer ignored.
  bool whole = false;
  // The exact length of the expansion, or kUnknownLength. A stream that
  // would write one byte more stops there, and one that ends short of it is
  // damaged too: a small pack cannot fill the disk.
  int64_t expandedLength = kUnknownLength;
};

}  // namespace kx
