// UnzstdFile on arbitrary input: damaged, cut, without checksums, not zstd.
#include "archive/unzstd.h"
#include "fuzz/codec_oracle.h"
#include "fuzz/zstd_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kx::fuzz;
  CheckExpansion("unzstd", kx::UnzstdFile, ZstdReference(data, size), data, size);
  return 0;
}
