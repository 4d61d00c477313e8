// UTF-8 inside, UTF-16 at the system: the conversions, checked against the
// bytes and code units the standards give.
#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.h"

namespace kx {
namespace {

struct Utf8Row {
  const char* bytes;
  bool wellFormed;
};

TEST(Utf8Test, KnowsWellFormedFromEverythingElse) {
  const Utf8Row rows[] = {
      {"", true},
      {"plain.txt", true},
      {"perch\xc3\xa9", true},                  // two bytes
      {"\xe2\x80\x9cquoted\xe2\x80\x9d", true},  // three bytes
      {"\xf0\x9f\x98\x80", true},               // four bytes
      {"\xef\xbf\xbf", true},                   // U+FFFF
      {"\xf4\x8f\xbf\xbf", true},               // U+10FFFF, the last
      {"\xc2\x80", true},                       // the first two-byte form
      {"\xe0\xa0\x80", true},                   // the first three-byte form
      {"\xed\x9f\xbf", true},                   // just below the surrogates
      {"perch\xe9", false},                     // Windows-1252
      {"\xc0\xae", false},                      // overlong "."
      {"\xc1\xbf", false},                      // overlong
      {"\xe0\x80\xaf", false},                  // overlong "/"
      {"\xe0\x9f\xbf", false},                  // overlong
      {"\xf0\x8f\xbf\xbf", false},              // overlong
      {"\xed\xa0\x80", false},                  // a high surrogate
      {"\xed\xbf\xbf", false},                  // a low surrogate
      {"\xf4\x90\x80\x80", false},              // past U+10FFFF
      {"\xf5\x80\x80\x80", false},
      {"\xff", false},
      {"\x80", false},                          // a lone continuation
      {"\xc3", false},                          // cut short
      {"\xe2\x80", false},
      {"\xf0\x9f\x98", false},
      {"\xc3\x28", false},                      // no continuation
  };
  for (const Utf8Row& r : rows) EXPECT_EQ(IsUtf8(r.bytes), r.wellFormed) << r.bytes;
}

TEST(Utf8Test, ConvertsToUtf16AndBack) {
  struct Row {
    const char* utf8;
    std::u16string utf16;
  };
  const Row rows[] = {
      {"a", u"a"},
      {"perch\xc3\xa9.txt", u"perch\u00e9.txt"},
      {"\xce\x95\xce\xbb", u"\u0395\u03bb"},
      {"\xe6\x97\xa5\xe6\x9c\xac", u"\u65e5\u672c"},
      {"\xf0\x9f\x98\x80", std::u16string{0xD83D, 0xDE00}},
      {"\xf4\x8f\xbf\xbf", std::u16string{0xDBFF, 0xDFFF}},
  };
  for (const Row& r : rows) {
    std::u16string wide;
    ASSERT_TRUE(Utf8ToUtf16(r.utf8, wide)) << r.utf8;
    EXPECT_EQ(wide, r.utf16) << r.utf8;
    EXPECT_EQ(Utf16ToUtf8(r.utf16), r.utf8);
    EXPECT_EQ(Utf16Length(r.utf8), r.utf16.size()) << r.utf8;
  }
  std::u16string untouched = u"kept";
  EXPECT_FALSE(Utf8ToUtf16("\xc0\xae\xc0\xae", untouched));
  EXPECT_EQ(untouched, u"kept");
  // An unpaired surrogate from the system is no character.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xD800, u'b'}), "a\xef\xbf\xbd" "b");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00}), "\xef\xbf\xbd");
}

TEST(Utf8Test, ReadsWindows1252) {
  EXPECT_EQ(Windows1252ToUtf8("perch\xe9"), "perch\xc3\xa9");
  EXPECT_EQ(Windows1252ToUtf8("\x80\x85\x93\x94\x96\x9f"),
            "\xe2\x82\xac\xe2\x80\xa6\xe2\x80\x9c\xe2\x80\x9d\xe2\x80\x93\xc5\xb8");
  // The five undefined bytes keep their value, as MultiByteToWideChar has them.
  EXPECT_EQ(Windows1252ToUtf8("\x81\x8d\x8f\x90\x9d"), "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d");
  EXPECT_EQ(Windows1252ToUtf8("\xa0\xff"), "\xc2\xa0\xc3\xbf");
}

// An 8-bit name: UTF-8 when it is well-formed UTF-8, else the ANSI code page
// (Windows-1252 here and on these Windows machines).
TEST(Utf8Test, NameFrom8BitKeepsUtf8AndReadsTheRestAsAnsi) {
  const std::pair<const char*, const char*> rows[] = {
      {"setup.exe", "setup.exe"},
      {"perch\xc3\xa9.txt", "perch\xc3\xa9.txt"},
      {"perch\xe9.txt", "perch\xc3\xa9.txt"},
      {"na\xefve \x96 \x93quoted\x94.txt",
       "na\xc3\xafve \xe2\x80\x93 \xe2\x80\x9cquoted\xe2\x80\x9d.txt"},
      {"COM\xb9", "COM\xc2\xb9"},
      {"\xc0\xae\xc0\xae", "\xc3\x80\xc2\xae\xc3\x80\xc2\xae"},  // an overlong "..": letters
      // One stray byte makes the whole name Windows-1252.
      {"\xc3\xa9\xe9", "\xc3\x83\xc2\xa9\xc3\xa9"},
  };
  for (const auto& [stored, read] : rows) EXPECT_EQ(NameFrom8Bit(stored), read) << stored;
}

// A window text joins the catalogue's Windows-1252 with UTF-8 paths and
// reasons: each well-formed UTF-8 sequence is its character, any other byte
// a Windows-1252 one.
TEST(Utf8Test, WindowTextReadsBothKindsInOneText) {
  const std::pair<const char*, std::u16string> rows[] = {
      {"Si \xe8 verificato", u"Si \u00e8 verificato"},
      {"Pr\xfc" "fen der Archive\x85", u"Pr\u00fcfen der Archive\u2026"},
      {"C:\\Temp\\\xd0\x94\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9",
       u"C:\\Temp\\\u0414\u043c\u0438\u0442\u0440\u0438\u0439"},
      {"Si \xe8 verificato\r\n\r\n\"C:\\\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1\"",
       u"Si \u00e8 verificato\r\n\r\n\"C:\\\u03a9\u03bc\u03ad\u03b3\u03b1\""},
      {"\xf0\x9f\x98\x80\x80", std::u16string{0xD83D, 0xDE00, 0x20AC}},
      {"\xc0\xae", u"\u00c0\u00ae"},
  };
  for (const auto& [text, shown] : rows) EXPECT_EQ(WindowTextUtf16(text), shown) << text;
}

}  // namespace
}  // namespace kx
