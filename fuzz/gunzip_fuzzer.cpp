// GunzipFile on arbitrary input: damaged, truncated or not gzip at all.
#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/gunzip.h"
#include "fuzz/scratch_box.h"

namespace kx::fuzz {
namespace {

const ScratchBox& Box() {
  static const ScratchBox box("gunzip", "box", "work");
  return box;
}

bool HasGzipMagic(const uint8_t* data, size_t size) {
  return size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
}

}  // namespace
}  // namespace kx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kx::fuzz;
  const std::string source = Box().Work() + "/in.sgz";
  const std::string target = Box().Work() + "/out";
  WriteInput(source, data, size);
  // Whatever the stream holds, the target was made and the expansion ran.
  if (kx::GunzipFile(KxPath(source), KxPath(target)) != kx::kGunzipOk)
    Fail("GunzipFile did not give its success code");
  const std::string out = ReadBack(target);
  if (!HasGzipMagic(data, size) && out != std::string(reinterpret_cast<const char*>(data), size))
    Fail("a file that is not gzip was not copied through unchanged");
  Box().CheckConfined("gunzip");
  Box().EmptyWork();
  return 0;
}
