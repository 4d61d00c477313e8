// A decoder that cannot have its memory is the machine's failure, not the
// download's: an error with the system's words, never the damaged-archive
// report that would send the user to download again and again. An
// address-space limit in a child process plays the machine short of memory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "archive/unxz.h"
#include "archive/unzstd.h"
#include "platform/file_io.h"
#include "platform/system_text.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

// The address space in use now, from /proc.
rlim_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  unsigned long pages = 0;
  statm >> pages;
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Room for a few small allocations, none for a decoder's window.
void LeaveLittleMemory() {
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = AddressSpaceInUse() + (8u << 20);
  setrlimit(RLIMIT_AS, &limit);
}

enum Verdict { kError = 10, kDamaged, kNothing, kTargetLeft, kOtherText };

// In the child: what the expansion raised.
[[noreturn]] void ExpandAndSay(void (*orRaise)(const std::string&, const std::string&, TProgress*,
                                              const ExpansionBounds&),
                               const std::string& source, const std::string& target) {
  LeaveLittleMemory();
  try {
    orRaise(source, target, nullptr, {});
    _exit(kNothing);
  } catch (const DamagedData&) {
    _exit(kDamaged);
  } catch (const Error& e) {
    if (FileExists(target)) _exit(kTargetLeft);
    _exit(std::string(e.what()).find(OutOfMemoryText()) != std::string::npos ? kError : kOtherText);
  }
}

TEST(MemoryLimitTest, ADecoderWithoutItsMemoryIsAnErrorWithTheSystemsWords) {
  // Windows at the installer's caps: 32 MiB for zstd, 64 MiB for xz.
  // Each child starts afresh: one forked from here would inherit the malloc
  // arenas earlier tests' threads left, and a window would fit in their
  // unused room without asking for more address space.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::ScratchDir dir;
  const std::string zstd = test::FixturePath("window_at_cap.zst");
  const std::string xz = test::FixturePath("window_at_cap.xz");
  EXPECT_EXIT(ExpandAndSay(UnzstdOrRaise, zstd, dir / "zstd.out"), ::testing::ExitedWithCode(kError), "");
  EXPECT_EXIT(ExpandAndSay(UnxzOrRaise, xz, dir / "xz.out"), ::testing::ExitedWithCode(kError), "");
}

}  // namespace
}  // namespace kx
