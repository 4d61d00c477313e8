// Names as Windows compares them: without regard to letter case, over all
// of Unicode, as NTFS does. Two names whose folded forms are equal open the
// same file on Windows, so every check that two names must differ (a tar's
// entries, the packs and what they expand into, the builder's collision
// checks) compares folded forms.
//
// The fold is Unicode simple case folding (one code point to one, the C and
// S lines of CaseFolding.txt), kept as a table of ranges beside its maker
// (scripts/case_fold_ranges.py, which a test runs against the table), plus
// the dotless i: NTFS upper-cases "ı" to "I", so it is "i" here too.
// Folding more than NTFS does only refuses a pair that would have been two
// files; folding less would let one overwrite the other.
#pragma once

#include <string>
#include <string_view>

namespace kx {

char32_t FoldCodePoint(char32_t cp);

// `name` (UTF-8) with every code point folded; bytes that are not part of
// well-formed UTF-8 stay as they are.
std::string FoldCase(std::string_view name);

}  // namespace kx
