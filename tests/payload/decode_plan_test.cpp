// How many threads decode a pack: the cores, within a quarter of the
// machine's memory and half of the address space left, at most 16.
#include <gtest/gtest.h>

#include "archive/decode_plan.h"

namespace kx {
namespace {

// Rows give memory in these units, and PlanDecoding's budget is compared in the same bytes, so a
// row of 768 * kMiB must match exactly.
constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kGiB = uint64_t{1} << 30;

// Each row states the machine and the expected plan. The budget is a quarter of physical memory,
// or half of addressSpaceFree where a row gives it: 16 GiB gives 4 GiB, 1536 MiB gives 768 MiB.
// Threads then follow the cores or the forced count, cut to what fits: 768 MiB / 32 MiB = 24 is
// capped at 16, 128 MiB / 32 MiB = 4, and 256 MiB / 300 MiB = 0 still plans one thread.
TEST(DecodePlanTest, ThreadsFollowTheCoresWithinTheMemory) {
  const struct {
    const char* name;
    unsigned cores;
    uint64_t physical, addressFree;
    unsigned forced;
    uint64_t perThread;
    unsigned threads;
    uint64_t budget;
    // Rows that leave this out get 0. Held threads share the budget: 256 MiB / 64 MiB = 4, less 3
    // held, leaves the single thread of the last row.
    unsigned heldBeyond = 0;
  } cases[] = {
      {"two cores, memory to spare", 2, 16 * kGiB, 0, 0, 32 * kMiB, 2, 4 * kGiB},
      {"one core", 1, 8 * kGiB, 0, 0, 32 * kMiB, 1, 2 * kGiB},
      {"64 cores, a 32-bit process", 64, 64 * kGiB, 1536 * kMiB, 0, 32 * kMiB, 16, 768 * kMiB},
      {"64 cores, little address space", 64, 64 * kGiB, 256 * kMiB, 0, 32 * kMiB, 4, 128 * kMiB},
      {"eight forced on two cores", 2, 16 * kGiB, 0, 8, 32 * kMiB, 8, 4 * kGiB},
      {"eight forced, memory for two", 2, 512 * kMiB, 0, 8, 64 * kMiB, 2, 128 * kMiB},
      {"no two threads fit", 8, 1 * kGiB, 0, 0, 300 * kMiB, 1, 256 * kMiB},
      {"memory unknown", 4, 0, 0, 0, 16 * kMiB, 4, 256 * kMiB},
      {"what a thread holds unknown", 6, 1 * kGiB, 0, 0, 0, 6, 256 * kMiB},
      {"zero cores said", 0, 4 * kGiB, 0, 0, 8 * kMiB, 1, 1 * kGiB},
      // (9 + 3) x 64 MiB is the 768 MiB a 32-bit process spares: three more held.
      {"64 cores, 32-bit, three more held", 64, 64 * kGiB, 1536 * kMiB, 0, 64 * kMiB, 9, 768 * kMiB, 3},
      {"memory for the held ones alone", 4, 1 * kGiB, 0, 0, 64 * kMiB, 1, 256 * kMiB, 3},
  };
  // A fresh DecodeMachine per row, so one row's forced count never carries into the next.
  for (const auto& c : cases) {
    DecodeMachine machine;
    machine.facts.cores = c.cores;
    machine.facts.physicalBytes = c.physical;
    machine.facts.addressSpaceFree = c.addressFree;
    machine.forcedThreads = c.forced;
    const DecodePlan plan = PlanDecoding(machine, c.perThread, c.heldBeyond);
    EXPECT_EQ(plan.threads, c.threads) << c.name;
    EXPECT_EQ(plan.budget, c.budget) << c.name;
  }
}

// Only plain digits worth 1 to 16 count: "08" gives 8, while "0", "17", an empty text, a sign or a
// space on either side gives 0.
TEST(DecodePlanTest, AForcedCountIsOneToSixteenInDigits) {
  const struct {
    const char* text;
    unsigned count;
  } cases[] = {{"1", 1}, {"8", 8}, {"16", 16}, {"08", 8}, {"0", 0},  {"17", 0},
               {"", 0},  {"x", 0}, {"-1", 0},  {" 2", 0}, {"2 ", 0}, {"100", 0}};
  for (const auto& c : cases) EXPECT_EQ(ParseThreadCount(c.text), c.count) << "\"" << c.text << "\"";
}

}  // namespace
}  // namespace kx
