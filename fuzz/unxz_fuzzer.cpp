// UnxzFile on arbitrary input: damaged, cut, without checks, not xz.
#include <lzma.h>

#include "archive/codec_caps.h"
#include "archive/unxz.h"
#include "fuzz/codec_oracle.h"

namespace kx::fuzz {
namespace {

Reference Decode(const uint8_t* data, size_t size) {
  Reference ref;
  lzma_stream s = LZMA_STREAM_INIT;
  // With the TELL flags, a stream without a check or with an unsupported one makes lzma_code
  // return something other than LZMA_OK; that ends the loop and leaves the input counted as
  // refused.
  if (lzma_stream_decoder(&s, kx::kXzMemoryLimit,
                          LZMA_CONCATENATED | LZMA_TELL_NO_CHECK | LZMA_TELL_UNSUPPORTED_CHECK) !=
      LZMA_OK)
    return ref;
  std::string out(64 * 1024, '\0');
  std::string all;
  s.next_in = data;
  s.avail_in = size;
  lzma_ret r = LZMA_OK;
  while (r == LZMA_OK) {
    s.next_out = reinterpret_cast<uint8_t*>(out.data());
    s.avail_out = out.size();
    r = lzma_code(&s, LZMA_FINISH);
    all.append(out.data(), out.size() - s.avail_out);
    // Past the budget, the decoding stops early and the input is marked as skipped rather than
    // refused.
    if (all.size() > kOutputBudget) {
      ref.tooBig = true;
      break;
    }
  }
  lzma_end(&s);
  // Only a clean stream end counts as decoded.
  if (r == LZMA_STREAM_END) ref.bytes = all;
  return ref;
}

}  // namespace
}  // namespace kx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kx::fuzz;
  CheckExpansion("unxz", kx::UnxzFile, Decode(data, size), data, size);
  return 0;
}
