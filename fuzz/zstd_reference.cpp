/*
 * Decodes an input with zstd's streaming decoder under the installer's window cap and output
 * budget. It reports the bytes only when decoding ends cleanly and every regular frame carries a
 * checksum. On an error or truncated input the Reference comes back as it was made; going over the
 * budget sets tooBig instead.
 */
#include "fuzz/zstd_reference.h"

#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>

#include <memory>
#include <string>

#include "archive/codec_caps.h"

namespace kx::fuzz {
namespace {

struct DCtxFree {
  void operator()(ZSTD_DCtx* d) const { ZSTD_freeDCtx(d); }
};

// Every frame must carry a checksum: the installer refuses what the library
// alone would take.
bool EveryFrameHasAChecksum(const uint8_t* data, size_t size) {
  bool any = false;
  while (size > 0) {
    ZSTD_frameHeader h;
    // A nonzero result is either an error or a header that needs more bytes, and both reject the
    // input.
    if (ZSTD_getFrameHeader(&h, data, size) != 0) return false;
    // Skippable frames are passed over unchecked, so input made only of them returns false through
    // any.
    if (h.frameType == ZSTD_frame) {
      if (!h.checksumFlag) return false;
      any = true;
    }
    const size_t n = ZSTD_findFrameCompressedSize(data, size);
    if (ZSTD_isError(n)) return false;
    data += n;
    size -= n;
  }
  return any;
}

}  // namespace

Reference ZstdReference(const uint8_t* data, size_t size) {
  Reference ref;
  std::unique_ptr<ZSTD_DCtx, DCtxFree> d(ZSTD_createDCtx());
  ZSTD_DCtx_setParameter(d.get(), ZSTD_d_windowLogMax, kZstdWindowLogCap);
  std::string out(64 * 1024, '\0');
  std::string all;
  ZSTD_inBuffer in{data, size, 0};
  // Starts nonzero so the loop runs at least once, even on empty input; there the decoder still
  // wants a frame, and the cut-short test below returns.
  size_t last = 1;
  while (in.pos < in.size || last != 0) {
    ZSTD_outBuffer o{out.data(), out.size(), 0};
    last = ZSTD_decompressStream(d.get(), &o, &in);
    if (ZSTD_isError(last)) return ref;
    all.append(out.data(), o.pos);
    // The budget is checked after each chunk, so all may run up to one 64 KiB chunk past it before
    // stopping.
    if (all.size() > kOutputBudget) {
      ref.tooBig = true;
      return ref;
    }
    // A partly filled output with no input left means the decoder waits for bytes that will never
    // come; a full output may still have more to flush.
    if (o.pos < o.size && in.pos == in.size && last != 0) return ref;  // cut short
  }
  if (EveryFrameHasAChecksum(data, size)) ref.bytes = all;
  return ref;
}

}  // namespace kx::fuzz

