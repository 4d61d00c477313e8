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

TEST(SafeJoinTest, RefusesPathsLongerThanMaxPath) {
  const std::string base = "C:\\users\\root\\Temp\\KX1F3.tmp";  // 28 characters
  EXPECT_TRUE(IsSafeJoin(base, std::string(kMaxPathLength - base.size() - 1, 'a')));
  EXPECT_FALSE(IsSafeJoin(base, std::string(kMaxPathLength - base.size(), 'a')));
  EXPECT_FALSE(IsSafeJoin(base, std::string(300, 'a')));
  EXPECT_FALSE(IsSafeJoin(base, "..\\x"));
}

}  // namespace
}  // namespace kx
