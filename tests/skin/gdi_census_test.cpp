// The census that the leak tests count with: objects kept alive show one by
// one, objects deleted again do not.
#include "tests/skin/gdi_census.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx::test {
namespace {

struct KeptCase {
  const char* name;
  int kept;
};

class GdiCensusTest : public testing::TestWithParam<KeptCase> {};

TEST_P(GdiCensusTest, CountsEveryObjectKeptAlive) {
  const GdiCensus census;
  ASSERT_TRUE(census.Readable());
  std::vector<HGDIOBJ> kept;
  for (int i = 0; i < GetParam().kept; ++i) {
    // Made among others that go again, as a leak in a paint would be.
    const HBRUSH passing = ::CreateSolidBrush(RGB(i & 0xFF, 0, 0));
    kept.push_back(::CreatePen(PS_SOLID, 1, RGB(0, i & 0xFF, 0)));
    ::DeleteObject(passing);
  }
  EXPECT_EQ(census.Growth(), GetParam().kept);
  for (HGDIOBJ o : kept) ::DeleteObject(o);
  EXPECT_EQ(census.Growth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, GdiCensusTest,
                         testing::Values(KeptCase{"None", 0}, KeptCase{"One", 1},
                                         KeptCase{"Thousand", 1000}),
                         [](const testing::TestParamInfo<KeptCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kx::test
