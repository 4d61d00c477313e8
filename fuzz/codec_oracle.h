// The checks the zstd and xz fuzz targets share with the gzip one: a whole
// expansion leaves its target, anything else leaves none, nothing is written
// outside the work directory; and, beyond those, the target holds exactly
// what the codec library's own one-shot decoder makes of the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "archive/expansion_bounds.h"
#include "archive/expansion_result.h"
#include "archive/progress.h"

namespace kx::fuzz {

// What the reference decoder makes of the input: the bytes, nullopt when it
// refuses the input, or `tooBig` set when the output passes the harness's
// budget (such inputs are skipped: a few KiB can ask for gigabytes).
struct Reference {
  std::optional<std::string> bytes;
  bool tooBig = false;
};

using ExpandFn = int32_t (*)(const std::string&, const std::string&, const ExpansionSettings&,
                             TProgress*, const ExpansionBounds&);

// Runs `expand` on the input inside a scratch box named `target` and checks it
// against `reference`, then again held to the length it gave and to one byte
// less; aborts on any violation.
void CheckExpansion(const char* target, ExpandFn expand, const Reference& reference,
                    const uint8_t* data, size_t size);

// The harness's output budget.
constexpr size_t kOutputBudget = 8u << 20;

}  // namespace kx::fuzz
