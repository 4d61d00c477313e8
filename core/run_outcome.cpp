/*
 * Maps each TOutcome to its exit code and its words for the log through one table. Both lookups go
 * through RowOf, which scans the table in order.
 */
#include "core/run_outcome.h"

namespace kx {

namespace {

// Bit 29. With it, DiskSpaceShort's code is 0x20000003, or 536870915.
constexpr uint32_t kApplicationBit = 0x20000000;

struct OutcomeRow {
  TOutcome outcome;
  uint32_t exitCode;
  std::string_view words;
};

// The README's table of exit codes says the same; a failure keeps its code
// once shipped, so new ones go at the end.
constexpr OutcomeRow kOutcomes[] = {
    {TOutcome::SetupStarted, 0, "setup.exe started"},
    {TOutcome::SetupEnded, 0, "setup.exe ended"},
    {TOutcome::SourceUnreadable, kApplicationBit | 1, "the installer's own file cannot be read"},
    {TOutcome::DownloadDamaged, kApplicationBit | 2, "the download is damaged"},
    {TOutcome::DiskSpaceShort, kApplicationBit | 3, "not enough disk space"},
    {TOutcome::TempFolderUnusable, kApplicationBit | 4, "the temp folder cannot be found or made"},
    {TOutcome::WorkDirNotMade, kApplicationBit | 5, "the work directory cannot be made"},
    {TOutcome::WorkDirNotEntered, kApplicationBit | 6, "the work directory cannot be entered"},
    {TOutcome::WriteFailed, kApplicationBit | 7, "a file cannot be created, written or read"},
    {TOutcome::SetupMissing, kApplicationBit | 8, "setup.exe is missing"},
    {TOutcome::SetupNotStartable, kApplicationBit | 9, "setup.exe cannot be started"},
    {TOutcome::SetupBlockedByPolicy, kApplicationBit | 10, "a system policy refused to start setup.exe"},
    {TOutcome::SetupNotAwaited, kApplicationBit | 11, "the end of setup.exe cannot be awaited"},
    {TOutcome::UnexpectedError, kApplicationBit | 12, "an unexpected error"},
    {TOutcome::WorkFolderUnusable, kApplicationBit | 13, "the --workdir folder cannot be made or written"},
};

// An outcome missing from the table takes UnexpectedError's row. The recursion ends because that
// row is in the table.
const OutcomeRow& RowOf(TOutcome outcome) {
  for (const OutcomeRow& row : kOutcomes)
    if (row.outcome == outcome) return row;
  return RowOf(TOutcome::UnexpectedError);
}

}  // namespace

// SetupEnded yields 0 here; the caller passes on setup.exe's own code instead.
uint32_t ExitCodeOf(TOutcome outcome) { return RowOf(outcome).exitCode; }

std::string_view OutcomeWords(TOutcome outcome) { return RowOf(outcome).words; }

}  // namespace kx
