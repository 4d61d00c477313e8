// The main of every test executable: GoogleTest's own, except that a run in
// which no test was selected fails. A filter that matches nothing (a typo in
// a CTest entry, a renamed suite) would otherwise pass without testing a thing.
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (::testing::GTEST_FLAG(list_tests)) return result;
  if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    std::fprintf(stderr, "no test was selected: the filter matches nothing\n");
    return 1;
  }
  return result;
}
