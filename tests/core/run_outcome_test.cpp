/*
 * Pins each outcome's exit code and wording, and checks that the failure codes are distinct,
 * nonzero and clear of the codes setup programs and the system return.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "core/run_outcome.h"

namespace kx {
namespace {

// The README's table, as callers of the installer read it.
TEST(ExitCodeTest, EveryOutcomeHasItsDocumentedCodeAndWords) {
  struct Row {
    TOutcome outcome;
    uint32_t code;
    const char* words;
  };
  // The failure codes run one apart in the enum's order, from 0x20000001 (536870913) for
  // SourceUnreadable to 0x2000000D for WorkFolderUnusable; SetupStarted alone is 0.
  const Row rows[] = {
      {TOutcome::SetupStarted, 0, "setup.exe started"},
      {TOutcome::SourceUnreadable, 536870913, "the installer's own file cannot be read"},
      {TOutcome::DownloadDamaged, 536870914, "the download is damaged"},
      {TOutcome::DiskSpaceShort, 536870915, "not enough disk space"},
      {TOutcome::TempFolderUnusable, 536870916, "the temp folder cannot be found or made"},
      {TOutcome::WorkDirNotMade, 536870917, "the work directory cannot be made"},
      {TOutcome::WorkDirNotEntered, 536870918, "the work directory cannot be entered"},
      {TOutcome::WriteFailed, 536870919, "a file cannot be created, written or read"},
      {TOutcome::SetupMissing, 536870920, "setup.exe is missing"},
      {TOutcome::SetupNotStartable, 536870921, "setup.exe cannot be started"},
      {TOutcome::SetupBlockedByPolicy, 536870922, "a system policy refused to start setup.exe"},
      {TOutcome::SetupNotAwaited, 536870923, "the end of setup.exe cannot be awaited"},
      {TOutcome::UnexpectedError, 536870924, "an unexpected error"},
      {TOutcome::WorkFolderUnusable, 536870925, "the --workdir folder cannot be made or written"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ExitCodeOf(r.outcome), r.code) << r.words;
    EXPECT_EQ(OutcomeWords(r.outcome), r.words);
  }
}

// What setup programs and the system return, which no failure of the
// installer's own may look like.
TEST(ExitCodeTest, NoFailureLooksLikeWhatSetupProgramsReturn) {
  // These are codes setup programs and the system return; a failure sharing one of them could not
  // be told apart by a caller.
  const std::set<uint32_t> theirs = {1,    2,    3,    4,    5,    6,    7,    8,    9,    10,
                                     13,   87,   259,  1223, 1602, 1603, 1605, 1618, 1619, 1620,
                                     1633, 1638, 1641, 3010, 3011, 0x80070643, 0xC0000005};
  std::set<uint32_t> ours;
  // The loop walks the enum by value from SourceUnreadable to WorkFolderUnusable, so it needs the
  // failures to be contiguous; an outcome added after WorkFolderUnusable would fall outside it.
  const int last = static_cast<int>(TOutcome::WorkFolderUnusable);
  for (int i = static_cast<int>(TOutcome::SourceUnreadable); i <= last; ++i) {
    const uint32_t code = ExitCodeOf(static_cast<TOutcome>(i));
    EXPECT_NE(code, 0u);
    EXPECT_EQ(theirs.count(code), 0u) << code;
    // The bit Windows keeps for applications' own codes, and no HRESULT's failure bit.
    EXPECT_EQ(code & 0xE0000000u, 0x20000000u) << code;
    ours.insert(code);
  }
  // Thirteen failures must give thirteen codes; any duplicate would shrink the set below that.
  EXPECT_EQ(ours.size(), 13u) << "each failure its own code";
}

}  // namespace
}  // namespace kx
