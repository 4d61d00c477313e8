#include <gtest/gtest.h>

#include "platform/safe_path.h"

namespace kx {
namespace {

struct NameCase {
  const char* name;
  bool safe;
};

class SafeNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeNameTest, DecidesWhetherTheNameStaysBelowItsDirectory) {
  EXPECT_EQ(IsSafeRelativeName(GetParam().name), GetParam().safe) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, SafeNameTest,
    ::testing::Values(
        NameCase{"setup.exe", true}, NameCase{"alpha.stz", true}, NameCase{"docs\\a.txt", true},
        NameCase{"docs/a.txt", true}, NameCase{"docs/", true}, NameCase{".\\", true},
        NameCase{"./", true}, NameCase{"./name", true}, NameCase{"a\\.\\b", true},
        NameCase{"KX6", true}, NameCase{"", false}, NameCase{"..", false},
        NameCase{"..\\x", false}, NameCase{"../x", false}, NameCase{"a/../../x", false},
        NameCase{"a/..", false}, NameCase{"\\x", false}, NameCase{"/abs", false},
        NameCase{"\\\\server\\share\\x", false}, NameCase{"\\\\?\\C:\\x", false},
        NameCase{"C:\\x", false}, NameCase{"C:x", false}, NameCase{"C:../x", false},
        NameCase{":../x", false}, NameCase{"setup.exe.", false}, NameCase{"setup.exe ", false},
        NameCase{"dir./x", false}, NameCase{"CON", false}, NameCase{"nul", false},
        NameCase{"COM1", false}, NameCase{"aux.txt", false}, NameCase{"lpt9.log", false},
        NameCase{"sub\\PRN", false}, NameCase{"CONOUT$", false}, NameCase{"console.txt", true},
        NameCase{"COM10", true}, NameCase{"a\x01" "b", false}, NameCase{"a\tb", false},
        NameCase{"a\x7f", false}, NameCase{"a*b", false}, NameCase{"a?b", false},
        NameCase{"a|b", false}, NameCase{"a<b", false}, NameCase{"a\"b", false},
        NameCase{"a//b", false}, NameCase{"caf\xe9.txt", true}));

// Every reserved device name, in any case, with an extension, with blanks
// before the first dot, and the superscript-digit ports of Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    DeviceNames, SafeNameTest,
    ::testing::Values(
        NameCase{"CON .txt", false}, NameCase{"con  .log", false}, NameCase{"Aux .a.b", false},
        NameCase{"NUL .", false}, NameCase{"prn", false}, NameCase{"COM0", false},
        NameCase{"com5.dat", false}, NameCase{"LPT0.txt", false}, NameCase{"lPt7 .x", false},
        NameCase{"COM\xb9", false}, NameCase{"com\xb2.txt", false}, NameCase{"LPT\xb3", false},
        NameCase{"lpt\xb9 .log", false}, NameCase{"sub\\CON .txt", false},
        NameCase{"docs/nul.tar/", false}, NameCase{"COM\xb4", true}, NameCase{"LPT\xbc", true},
        NameCase{"COM\xb9" "0", true}, NameCase{"CONX.txt", true}, NameCase{"C ON.txt", true},
        NameCase{" CON", true}, NameCase{"AUXILIARY", true}, NameCase{"a.CON", true},
        NameCase{"LPT", true}, NameCase{"COMA", true}));

TEST(UnsafeNameReasonTest, SaysWhyANameIsRefused) {
  const std::pair<const char*, const char*> rows[] = {
      {"", "empty"},
      {"\\x", "absolute"},
      {"a/../../x", "\"..\""},
      {"a//b", "two delimiters"},
      {"a|b", "a|b"},
      {"setup.exe.", "ends in a dot or blank"},
      {"docs/COM\xb9.txt", "device name"},
  };
  for (const auto& [name, words] : rows) {
    const std::string reason = UnsafeNameReason(name);
    EXPECT_NE(reason.find(words), std::string::npos) << name << ": " << reason;
  }
  EXPECT_EQ(UnsafeNameReason("docs/a.txt"), "");
  EXPECT_NE(UnsafeJoinReason("C:\\w", std::string(300, 'a')).find("longer than 259"), std::string::npos);
}

TEST(SafeJoinTest, RefusesPathsLongerThanMaxPath) {
  const std::string base = "C:\\users\\root\\Temp\\KX1F3.tmp";  // 28 characters
  EXPECT_TRUE(IsSafeJoin(base, std::string(kMaxPathLength - base.size() - 1, 'a')));
  EXPECT_FALSE(IsSafeJoin(base, std::string(kMaxPathLength - base.size(), 'a')));
  EXPECT_FALSE(IsSafeJoin(base, std::string(300, 'a')));
  EXPECT_FALSE(IsSafeJoin(base, "..\\x"));
}

}  // namespace
}  // namespace kx
