#include "platform/digits.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

// Generated names take hex digits in upper case at a fixed width, as the
// work directory's "KX" + four digits + ".tmp" does; a wider number is never cut.
TEST(DigitsTest, PadsWithZerosInEitherBase) {
  struct Row {
    uint64_t value;
    int width;
    unsigned base;
    const char* text;
  };
  const Row rows[] = {
      {0, 4, 16, "0000"},       {0x1, 4, 16, "0001"},   {0xABCD, 4, 16, "ABCD"},
      {0xFFFFFF, 6, 16, "FFFFFF"}, {0x12345, 4, 16, "12345"}, {0, 1, 10, "0"},
      {7, 3, 10, "007"},        {2025, 4, 10, "2025"},  {4294967295u, 1, 10, "4294967295"},
      {18446744073709551615u, 2, 10, "18446744073709551615"},
  };
  for (const Row& r : rows) EXPECT_EQ(Digits(r.value, r.width, r.base), r.text) << r.value;
}

}  // namespace
}  // namespace kx
