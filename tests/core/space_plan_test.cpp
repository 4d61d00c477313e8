// The room a run needs, step by step through the dispatch's order, and the
// sizes the space report shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/install_driver.h"
#include "core/space_plan.h"

namespace kx {
namespace {

// A table entry of `length` bytes.
TExtraPack PackOf(const std::string& name, int32_t length) {
  return TExtraPack{name, 1000, 1000 + length + 1};
}

TEST(SpacePlanTest, WithoutExpandedLengthsOnlyTheCopiesCount) {
  const SpaceNeed need = PlanSpace({PackOf("a.stz", 1000), PackOf("b.txt", 2000)}, {});
  EXPECT_FALSE(need.complete);
  EXPECT_EQ(need.peak, 3000);
  // Two files of cluster slack and the fixed margin.
  EXPECT_EQ(need.margin, 2 * 4096 + 1048576);
  EXPECT_EQ(need.Total(), 3000 + 2 * 4096 + 1048576);
  // A streamed pack is never copied.
  EXPECT_EQ(PlanSpace({PackOf("a.szs", 1000), PackOf("b.txt", 2000)}, {}).peak, 2000);
}

TEST(SpacePlanTest, ThePeakFollowsTheDispatchOrder) {
  // Copies: 3350. x.sgz: +5000 (8350), -100. y.str: +3000 (11250), -3000.
  // z.stz: +10000 (18250), -200, extraction +10000 (28050), tar -10000.
  const std::vector<TExtraPack> table{PackOf("x.sgz", 100), PackOf("y.str", 3000),
                                      PackOf("z.stz", 200), PackOf("w.txt", 50)};
  const SpaceNeed need = PlanSpace(table, {5000, 3000, 10000, 50});
  EXPECT_TRUE(need.complete);
  EXPECT_EQ(need.peak, 28050);
  // Six files written (four packs, two expansions), tars of 13000 bytes.
  EXPECT_EQ(need.margin, 6 * 4096 + 13000 / 32 + 1048576);
}

TEST(SpacePlanTest, AStreamedPackWritesOnlyWhatItDelivers) {
  // Copies: 3050 (the three streamed packs are not copied). x.szs: +5000
  // (8050). y.str: +3000 (11050), -3000. z.szt: +10000 (18050). w.sxt:
  // +20000 (38050).
  const std::vector<TExtraPack> table{PackOf("x.szs", 100), PackOf("y.str", 3000),
                                      PackOf("z.szt", 200), PackOf("w.sxt", 300),
                                      PackOf("v.txt", 50)};
  const SpaceNeed need = PlanSpace(table, {5000, 3000, 10000, 20000, 50});
  EXPECT_EQ(need.peak, 38050);
  // Three files (two copied packs and x), tars of 33000 bytes.
  EXPECT_EQ(need.margin, 3 * 4096 + 33000 / 32 + 1048576);
  // No more than the delivered files and the largest pack, as a gzip pack needs.
  EXPECT_LE(need.peak, 5000 + 3000 + 10000 + 20000 + 50 + 3000);
}

TEST(SpacePlanTest, AnEarlyLargeExpansionIsThePeakEvenWhenLaterPacksGo) {
  // a.stz: copies 1100, +50000 (51100), -1000, +50000 (100100), -50000.
  const SpaceNeed need = PlanSpace({PackOf("a.stz", 1000), PackOf("b.bin", 100)}, {50000, 100});
  EXPECT_EQ(need.peak, 100100);
  // Streamed: copies 100, the files +50000.
  EXPECT_EQ(PlanSpace({PackOf("a.sxt", 1000), PackOf("b.bin", 100)}, {50000, 100}).peak, 50100);
}

// A pack stays until its expansion is written: a ".sgz" of 1,000 bytes that
// expands to 5,000 needs 6,000 at once, though 5,000 are left at the end.
TEST(SpacePlanTest, APackStaysBesideItsExpansionUntilItIsWritten) {
  EXPECT_EQ(PlanSpace({PackOf("manual.sgz", 1000)}, {5000}).peak, 6000);
}

// What a tar delivers counts, when the record says it: hard-link copies
// make it more than the tar's own bytes.
TEST(SpacePlanTest, ATarWritesWhatItDelivers) {
  // Copies 300,050; x.str: +3,000,000 (3,300,050), -300,000.
  const std::vector<TExtraPack> table{PackOf("x.str", 300000), PackOf("w.txt", 50)};
  EXPECT_EQ(PlanSpace(table, {300000, 50}, {3000000, 50}).peak, 3300050);
  // Streamed: the files alone. Without the figure, the tar's bytes.
  EXPECT_EQ(PlanSpace({PackOf("y.szt", 400)}, {300000}, {3000000}).peak, 3000000);
  EXPECT_EQ(PlanSpace({PackOf("y.szt", 400)}, {300000}).peak, 300000);
  // Gzip: the tar beside its files until the end.
  EXPECT_EQ(PlanSpace({PackOf("z.stz", 400)}, {300000}, {3000000}).peak, 3300000);
}

TEST(SpacePlanTest, LengthsBeyondAnyDiskSaturate) {
  const SpaceNeed need = PlanSpace({PackOf("a.szt", 10)}, {INT64_MAX});
  EXPECT_EQ(need.peak, INT64_MAX);
  EXPECT_EQ(need.Total(), INT64_MAX);
}

TEST(ReadableSizeTest, OneDecimalInTheLanguagesWay) {
  const struct {
    int64_t bytes;
    bool up;
    const char* language;
    const char* shown;
  } rows[] = {
      {0, true, "it", "0,0 KB"},
      {1, true, "it", "0,1 KB"},
      {1, false, "it", "0,0 KB"},
      {1048575, false, "it", "1023,9 KB"},
      {1048576, false, "it", "1,0 MB"},
      {1048577, true, "it", "1,1 MB"},
      {1048577, false, "en", "1.0 MB"},
      {1572864, false, "de", "1,5 MB"},
      {5368709121, true, "fr", "5,1 Go"},
      {5368709120, true, "fr", "5,0 Go"},
      {30000000, false, "it", "28,6 MB"},
      {1125899906842624, false, "en", "1024.0 TB"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(ReadableSize(r.bytes, r.up, r.language), r.shown) << r.bytes << " " << r.language;
}

// The report names the volume as the system gives it, and a volume mounted
// in a folder may hold "%2" or "%3" in its name: the name stays as it is,
// and the sizes go where the text has them.
TEST(SpaceShortTextTest, AVolumeNameHoldingAFieldMarkStaysAsItIs) {
  EXPECT_EQ(SpaceShortText("D:\\mnt\\50%2 off %3\\", 1048577, 1048576),
            "Spazio su disco insufficiente su D:\\mnt\\50%2 off %3\\: l'installazione richiede 1,1 MB, "
            "sono disponibili 1,0 MB. Liberare spazio su disco e ripetere l'operazione.");
  EXPECT_EQ(SpaceShortText("C:\\", 0, 1),
            "Spazio su disco insufficiente su C:\\: l'installazione richiede 0,0 KB, "
            "sono disponibili 0,0 KB. Liberare spazio su disco e ripetere l'operazione.");
}

}  // namespace
}  // namespace kx
