/*
 * TRunProgress is checked on three things: sharing one bar among weighted phases, never moving the
 * bar back, and yielding to window messages by elapsed time rather than per step. TProgressPart is
 * checked on mapping a part's progress into its slice of a whole step. FakeWindow logs each range,
 * bar move and round of messages as an event, and it serves a clock the test sets, so rounds can
 * be counted against elapsed milliseconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/progress.h"
#include "core/run_progress.h"

namespace kx {
namespace {

// A window that records what the bar is given, with a clock the test moves.
class FakeWindow : public TProgressHost {
 public:
  void SetProgressRange(int32_t maximum) override {
    events.push_back("range " + std::to_string(maximum));
  }
  void SetProgressPosition(int32_t position) override {
    events.push_back("bar " + std::to_string(position));
  }
  void ProcessMessages() override {
    events.push_back("round");
    ++rounds;
  }
  uint32_t Milliseconds() override { return now; }

  std::vector<std::string> events;
  int rounds = 0;
  uint32_t now = 1000;
};

// One call on the bar: Step(done, total), a new phase, or a new plan.
struct Call {
  // Only the fields a kind uses matter: done and total for Step, and weights for Plan.
  enum { Step, Next, Plan } kind;
  int64_t done = 0, total = 0;
  std::vector<int64_t> weights = {};
  int32_t expected = 0;  // where the bar stands afterwards
};

TEST(RunProgressTest, PhasesShareTheBarByWeightAndNeverGoBack) {
  struct Row {
    const char* name;
    int32_t maximum;
    std::vector<int64_t> weights;
    std::vector<Call> calls;
  };
  // In the first row, weights 1 and 3 of 1000 give phases 0..250 and 250..1000. So 50/100 gives
  // 125, and 1/2 of the second phase gives 250 + 375 = 625. In the plan row, the new weights 1, 0,
  // 1 split 500..1000 into 500..750, an empty phase at 750, and 750..1000, where 1/4 truncates
  // 812.5 to 812.
  const Row rows[] = {
      {"weights share the bar",
       1000,
       {1, 3},
       {{Call::Step, 50, 100, {}, 125}, {Call::Next, 0, 0, {}, 250}, {Call::Step, 1, 2, {}, 625},
        {Call::Step, 2, 2, {}, 1000}, {Call::Next, 0, 0, {}, 1000}}},
      {"a step that reports less stays put",
       1000,
       {1},
       {{Call::Step, 600, 1000, {}, 600}, {Call::Step, 100, 1000, {}, 600},
        {Call::Step, 5000, 1000, {}, 1000}}},
      {"a new plan starts at the end of the current phase",
       1000,
       {1, 1},
       {{Call::Step, 1, 2, {}, 250}, {Call::Plan, 0, 0, {1, 0, 1}, 500}, {Call::Step, 1, 2, {}, 625},
        {Call::Next, 0, 0, {}, 750}, {Call::Step, 1, 2, {}, 750}, {Call::Next, 0, 0, {}, 750},
        {Call::Step, 1, 4, {}, 812}, {Call::Next, 0, 0, {}, 1000}}},
      {"the last phase ends at the maximum whatever the rounding",
       1000,
       {1, 1, 1},
       {{Call::Next, 0, 0, {}, 333}, {Call::Next, 0, 0, {}, 666}, {Call::Next, 0, 0, {}, 1000}}},
      {"nothing weighed: the first phase takes the whole bar",
       90,
       {0, 0},
       {{Call::Step, 1, 3, {}, 30}, {Call::Next, 0, 0, {}, 90}, {Call::Step, 1, 3, {}, 90}}},
      {"a step of nothing is a step done",
       100,
       {1, 1},
       {{Call::Step, 0, 0, {}, 50}}},
      {"with no phase planned a step runs to the maximum",
       100,
       {},
       {{Call::Step, 1, 2, {}, 50}, {Call::Next, 0, 0, {}, 100}, {Call::Step, 1, 2, {}, 100}}},
      {"a payload of 2 GiB less a byte does not overflow",
       2147483647,
       {3000000000LL, 3000000000LL},
       {{Call::Step, 1000000000, 2000000000, {}, 536870911}, {Call::Next, 0, 0, {}, 1073741823},
        {Call::Next, 0, 0, {}, 2147483647}}},
  };
  for (const Row& r : rows) {
    FakeWindow window;
    TRunProgress bar(window);
    // The overflow row needs 64-bit arithmetic, since 3000000000 times 2147483647 is far past 32
    // bits; half of 2147483647 then truncates to 1073741823.
    bar.Start(r.maximum, r.weights);
    EXPECT_EQ(bar.Position(), 0) << r.name;
    for (size_t i = 0; i < r.calls.size(); ++i) {
      const Call& c = r.calls[i];
      if (c.kind == Call::Step) bar.Step(c.done, c.total);
      if (c.kind == Call::Next) bar.NextPhase();
      if (c.kind == Call::Plan) bar.Plan(c.weights);
      EXPECT_EQ(bar.Position(), c.expected) << r.name << ", call " << i;
    }
    // The window's first event must be the range, set by Start before any move.
    EXPECT_EQ(window.events.front(), "range " + std::to_string(r.maximum)) << r.name;
  }
}

TEST(RunProgressTest, MessagesAreProcessedOnATimeBasisWithTheBarMovedFirst) {
  struct Row {
    uint32_t msPerStep;
    int steps;
    // At 39 ms a step, the clock passes 40 ms since the last round only every second step (78 ms),
    // so 10 steps give 5 rounds; at 0 ms the clock never moves and no round comes.
    int rounds;  // one every 40 ms of the clock, never more
    int moves;   // of the bar: at most one a round
  };
  const Row rows[] = {{10, 100, 25, 25}, {1, 400, 10, 10}, {39, 10, 5, 5},
                      {40, 10, 10, 10},  {0, 1000, 0, 0},  {500, 3, 3, 3}};
  for (const Row& r : rows) {
    FakeWindow window;
    TRunProgress bar(window);
    bar.Start(1000, {1});
    window.events.clear();
    for (int i = 1; i <= r.steps; ++i) {
      window.now += r.msPerStep;
      bar.Step(i, r.steps);
    }
    EXPECT_EQ(window.rounds, r.rounds) << r.msPerStep << " ms per step";
    // The bar is only drawn in a round: every move is followed by one.
    int moves = 0;
    for (size_t i = 0; i < window.events.size(); ++i) {
      // Events starting with "bar " count as moves, and the event right after each must be a
      // round.
      if (window.events[i].rfind("bar ", 0) != 0) continue;
      ++moves;
      ASSERT_LT(i + 1, window.events.size());
      EXPECT_EQ(window.events[i + 1], "round") << r.msPerStep << " ms per step";
    }
    EXPECT_EQ(moves, r.moves) << r.msPerStep << " ms per step";
  }
}

// The clock starts 16 ms before wrapping past zero; 10 steps of 20 ms are still 200 ms, so 5
// rounds are expected at one per 40 ms.
TEST(RunProgressTest, TheClockWrappingAroundDoesNotStopTheRounds) {
  FakeWindow window;
  window.now = 0xFFFFFFF0u;
  TRunProgress bar(window);
  bar.Start(100, {1});
  for (int i = 1; i <= 10; ++i) {
    window.now += 20;
    bar.Step(i, 10);
  }
  EXPECT_EQ(window.rounds, 5);
}

// A part from 0 to 60 of 100 at 5 of 10 reports 30/100 = 0.3 of the whole. A part at 0 of 0 counts
// as done and reports its upper end. The row at 2^31 of 2^31 checks that done and total are not
// narrowed to 32 bits.
TEST(ProgressPartTest, PartsReportTheirShareOfTheWholeStep) {
  struct Recorder : TProgress {
    void Step(int64_t done, int64_t total) override {
      fractions.push_back(double(done) / double(total));
    }
    std::vector<double> fractions;
  };
  struct Row {
    int from, to;
    int64_t done, total;
    double expected;
  };
  const Row rows[] = {{0, 60, 0, 10, 0.0},   {0, 60, 5, 10, 0.3},   {0, 60, 10, 10, 0.6},
                      {60, 100, 0, 7, 0.6},  {60, 100, 7, 7, 1.0},  {60, 100, 0, 0, 1.0},
                      {0, 60, 1LL << 31, 1LL << 31, 0.6}};
  for (const Row& r : rows) {
    Recorder whole;
    TProgressPart part(&whole, r.from, r.to, 100);
    part.Step(r.done, r.total);
    ASSERT_EQ(whole.fractions.size(), 1u);
    EXPECT_NEAR(whole.fractions[0], r.expected, 1e-4) << r.from << ".." << r.to << " " << r.done;
  }
  TProgressPart nowhere(nullptr, 0, 50, 100);
  nowhere.Step(1, 2);  // no whole step to tell: nothing happens
}

}  // namespace
}  // namespace kx
