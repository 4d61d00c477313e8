// Names folded as NTFS compares them: letters of every script, not ASCII alone.
#include <gtest/gtest.h>

#include <string>

#include "platform/case_fold.h"

namespace kx {
namespace {

TEST(CaseFoldTest, NamesThatWindowsTakesForOneFileFoldAlike) {
  const struct {
    const char* a;
    const char* b;
  } same[] = {
      {"Setup.EXE", "setup.exe"},
      {"\xc3\x84.str", "\xc3\xa4.str"},                         // Ä ä
      {"\xc3\x98RE.txt", "\xc3\xb8re.TXT"},                     // Ø ø
      {"\xce\xa3\xce\xa9\xce\xa3", "\xcf\x83\xcf\x89\xcf\x82"},  // ΣΩΣ σως: final sigma too
      {"\xd0\x9f\xd0\xa0\xd0\x98\xd0\x92\xd0\x95\xd0\xa2", "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"},
      {"\xc5\x81\xc3\x93" "D\xc5\xb9", "\xc5\x82\xc3\xb3" "d\xc5\xba"},  // ŁÓDŹ łódź
      {"\xe1\xba\x9e", "\xc3\x9f"},                              // ẞ ß
      {"\xe2\x84\xaa", "k"},                                     // Kelvin sign
      {"\xc4\xb1.txt", "I.TXT"},                                 // dotless ı, which NTFS upper-cases to I
      {"\xc5\xbf", "S"},                                         // long s
      {"\xc7\x85", "\xc7\x84"},                                  // ǅ Ǆ (title case)
      {"\xf0\x90\x90\x80", "\xf0\x90\x90\xa8"},                  // Deseret, past the BMP
      {"\xe1\x8e\xa0", "\xea\xad\xb0"},                          // Cherokee Ꭰ ꭰ
  };
  for (const auto& p : same) EXPECT_EQ(FoldCase(p.a), FoldCase(p.b)) << p.a << " / " << p.b;
}

TEST(CaseFoldTest, NamesThatStayTwoFilesFoldApart) {
  const struct {
    const char* a;
    const char* b;
  } apart[] = {
      {"a.txt", "\xc3\xa4.txt"},                // a ä
      {"ss", "\xc3\x9f"},                       // ss ß: full folding only
      {"e\xcc\x81", "\xc3\xa9"},                // decomposed é: NTFS does not normalise
      {"\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xad"},
  };
  for (const auto& p : apart) EXPECT_NE(FoldCase(p.a), FoldCase(p.b)) << p.a << " / " << p.b;
}

TEST(CaseFoldTest, FoldsToLowerCaseAndLeavesWhatIsNotUtf8AsItIs) {
  EXPECT_EQ(FoldCase("Caf\xc3\x89 \xce\x94/X"), "caf\xc3\xa9 \xce\xb4/x");
  EXPECT_EQ(FoldCase(std::string("A\xff" "B\xc3", 4)), std::string("a\xff" "b\xc3", 4));
  EXPECT_EQ(FoldCodePoint(U'A'), U'a');
  EXPECT_EQ(FoldCodePoint(0x0130), 0x0130u) << "I with dot: no simple folding";
  EXPECT_EQ(FoldCodePoint(0x00B5), 0x03BCu) << "micro sign";
  EXPECT_EQ(FoldCodePoint(0x10FFFF), 0x10FFFFu);
  for (char32_t cp : {U'a', U'0', U'\xe4', char32_t{0x3C3}, char32_t{0x10428}})
    EXPECT_EQ(FoldCodePoint(FoldCodePoint(cp)), FoldCodePoint(cp));
}

}  // namespace
}  // namespace kx
