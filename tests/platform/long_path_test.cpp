// Paths past MAX_PATH: which go to the system in the "\\?\" form, and how.
#include <gtest/gtest.h>

#include <string>

#include "platform/long_path.h"

namespace kx {
namespace {

// Returns `unit` concatenated `times` times, and an empty string when `times` is 0; for example,
// Repeat(u"..\\", 90) gives 270 units.
std::u16string Repeat(const std::u16string& unit, size_t times) {
  std::u16string out;
  for (size_t i = 0; i < times; ++i) out += unit;
  return out;
}

// "C:\" followed by enough 10-unit steps to pass the threshold.
const std::u16string kDeep = Repeat(u"ninechars\\", 30);  // 300 units

// Every path here is at most 246 units, the last being 3 + 243. So even "..", "." and "/" in the
// second path are handed back unresolved.
TEST(LongPathTest, ShortPathsGoAsTheyAre) {
  for (const std::u16string& path :
       {std::u16string(u"C:\\Temp\\KX1F3.tmp\\setup.exe"), std::u16string(u"C:\\a\\..\\b/./c"),
        std::u16string(u"relative\\name"), u"C:\\" + std::u16string(243, u'a')})
    EXPECT_EQ(ExtendedLengthPath(path), path);
}

TEST(LongPathTest, TheThresholdIsCreateDirectorysLimit) {
  const std::u16string below = u"C:\\" + std::u16string(243, u'a');  // 246 units
  const std::u16string at = u"C:\\" + std::u16string(244, u'a');     // 247 units
  EXPECT_EQ(ExtendedLengthPath(below), below);
  // The long form is the "\\?\" prefix followed by the path unchanged, since this path has no
  // steps or forward slashes to rewrite.
  EXPECT_EQ(ExtendedLengthPath(at), u"\\\\?\\" + at);
}

TEST(LongPathTest, LongPathsGetTheFormWithStepsResolved) {
  struct Row {
    std::u16string path;
    std::u16string form;
  };
  // kDeep alone adds 300 units, so each input passes 247. The ".." rows start at 3 + 2 + 270 + 5 =
  // 280 units, and their short resolved result still gets the prefix. Inputs already starting
  // "\\?\" or "\\.\" come back untouched.
  const Row rows[] = {
      {u"C:\\" + kDeep + u"f.txt", u"\\\\?\\C:\\" + kDeep + u"f.txt"},
      {u"c:/" + kDeep + u"f.txt", u"\\\\?\\c:\\" + kDeep + u"f.txt"},  // "/" too
      {u"C:\\" + kDeep + u".\\x\\..\\f.txt", u"\\\\?\\C:\\" + kDeep + u"f.txt"},
      {u"C:\\\\" + kDeep + u"\\\\f.txt", u"\\\\?\\C:\\" + kDeep + u"f.txt"},  // doubled delimiters
      {u"C:\\" + kDeep + u"dir\\", u"\\\\?\\C:\\" + kDeep + u"dir\\"},        // a trailing one stays
      {u"C:\\x\\" + Repeat(u"..\\", 90) + u"f.txt", u"\\\\?\\C:\\f.txt"},     // ".." stops at the drive
      {u"\\\\server\\share\\" + kDeep + u"f.txt", u"\\\\?\\UNC\\server\\share\\" + kDeep + u"f.txt"},
      {u"\\\\server\\share\\" + Repeat(u"..\\", 90) + u"f.txt", u"\\\\?\\UNC\\server\\share\\f.txt"},
      {u"\\\\?\\C:\\" + kDeep + u"..\\f.txt", u"\\\\?\\C:\\" + kDeep + u"..\\f.txt"},  // as it is
      {u"\\\\.\\C:\\" + kDeep, u"\\\\.\\C:\\" + kDeep},
  };
  for (const Row& r : rows) EXPECT_EQ(ExtendedLengthPath(r.path), r.form);
}

// A drive letter counts only when a delimiter follows it. A leading pair of backslashes counts on
// its own.
TEST(LongPathTest, KnowsAbsolutePaths) {
  EXPECT_TRUE(IsAbsolutePath(u"C:\\x"));
  EXPECT_TRUE(IsAbsolutePath(u"z:/x"));
  EXPECT_TRUE(IsAbsolutePath(u"\\\\server\\share"));
  EXPECT_TRUE(IsAbsolutePath(u"\\\\?\\C:\\x"));
  // "C:x" is relative to drive C's current directory, and "\x" is relative to the current drive's
  // root.
  EXPECT_FALSE(IsAbsolutePath(u"C:x"));
  EXPECT_FALSE(IsAbsolutePath(u"\\x"));
  EXPECT_FALSE(IsAbsolutePath(u"x\\y"));
  EXPECT_FALSE(IsAbsolutePath(u""));
}

}  // namespace
}  // namespace kx
