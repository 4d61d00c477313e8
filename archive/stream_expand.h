// Expanding one compressed file into one plain file through a codec that
// works on buffers (zstd, xz). The loop, the result codes and the settings are
// GunzipFile's, so every pack kind reports alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/expansion_bounds.h"
#include "archive/expansion_result.h"
#include "archive/progress.h"

namespace kx {

// Input and output of one decoding step; the decoder moves both positions.
struct DecodeBuffers {
  const uint8_t* in = nullptr;
  size_t inSize = 0;
  size_t inPos = 0;
  uint8_t* out = nullptr;
  size_t outSize = 0;
  size_t outPos = 0;
};

enum class DecodeStep {
  kGoOn,      // call again, after the output was written and the input refilled
  kDone,      // the whole stream was decoded and its checksums held
  kDamaged,      // damaged, cut short, not this codec's format, or without a checksum
  kTooLarge,     // asks for more memory than the cap
  kOutOfMemory,  // the memory within the cap could not be had
};

// The expansion code a decoder's last step ends with (kDone: kExpandOk).
int32_t ExpansionCodeOf(DecodeStep step);

// One codec's streaming decoder. `inputEnded` tells it that no input is left
// beyond `in`: a stream that is not whole by then is cut short.
class BlockDecoder {
 public:
  virtual ~BlockDecoder() = default;
  virtual DecodeStep Decode(DecodeBuffers& buffers, bool inputEnded) = 0;
};

// GunzipFileExplained's contract: 0 with the whole target made; 1 when the
// source cannot be opened, 2 when the target cannot be created (no target), 3
// when it cannot be written whole, 4 for a damaged stream or one that passes
// or falls short of `bounds.expandedLength`, kExpandTooLarge for a stream
// whose window is above the cap, kExpandOutOfMemory when the decoder's memory
// could not be had (no target for 3 to 6); the system's reason is taken where
// the failure happened. `progress` is told the compressed bytes read of the
// source's size. zstd and xz streams are always whole: `bounds.whole` changes
// nothing for them.
ExpansionOutcome ExpandFile(const std::string& source, const std::string& target,
                            BlockDecoder& decoder, const ExpansionSettings& settings,
                            TProgress* progress = nullptr, const ExpansionBounds& bounds = {});

}  // namespace kx
