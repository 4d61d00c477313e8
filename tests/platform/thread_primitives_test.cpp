// The program's own threads and locks: an owner that waits for its thread,
// a lock held by one thread at a time, and timed waits that end on a wake
// or when their time is up. Every wait here is bounded.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/wait_lock.h"
#include "platform/worker_thread.h"

namespace kx {
namespace {

TEST(WorkerThreadTest, TheOwnerWaitsForItsThreadToEnd) {
  std::atomic<int> ended{0};
  {
    WorkerThread thread([&] {
      SleepFor(100);
      ended = 1;
    });
  }
  EXPECT_EQ(ended.load(), 1) << "the destructor returned before the thread ended";
  WorkerThread joined([&] {
    SleepFor(50);
    ended = 2;
  });
  joined.Join();
  EXPECT_EQ(ended.load(), 2);
  joined.Join();  // a second wait answers at once
}

TEST(WaitLockTest, OneHolderAtATime) {
  WaitLock lock;
  long count = 0;  // plain on purpose: only the lock keeps the sums whole
  constexpr int kRounds = 2000;
  std::atomic<int> started{0};
  auto add = [&] {
    // Both start adding together, so their holds meet.
    ++started;
    while (started.load() < 2) {
    }
    for (int i = 0; i < kRounds; ++i) {
      WaitLock::Hold hold(lock);
      // The other thread gets its turn here; were it let in, a sum is lost.
      const long before = count;
      std::this_thread::yield();
      count = before + 1;
    }
  };
  {
    WorkerThread a(add), b(add);
  }
  EXPECT_EQ(count, 2L * kRounds);
  // A hold let go within its scope is not let go again when the scope ends.
  WaitLock::Hold hold(lock);
  hold.Release();
  WaitLock::Hold again(lock);
}

TEST(WaitLockTest, ATimedWaitEndsOnItsTimeOrOnAWake) {
  WaitLock lock;
  {
    // Nobody wakes it: its time runs out (a wake for no reason aside).
    WaitLock::Hold hold(lock);
    bool timedOut = false;
    for (int i = 0; i < 20 && !timedOut; ++i) timedOut = !lock.WaitFor(hold, 30);
    EXPECT_TRUE(timedOut);
  }
  bool ready = false;
  bool woken = true;
  {
    WaitLock::Hold hold(lock);
    WorkerThread waker([&] {
      SleepFor(50);
      {
        WaitLock::Hold inner(lock);
        ready = true;
      }
      lock.WakeAll();
    });
    // The waker can change `ready` only while this thread waits: its wait
    // lets the lock go. A wake for no reason is waited out again.
    while (!ready && woken) woken = lock.WaitFor(hold, 10000);
    hold.Release();
  }
  EXPECT_TRUE(ready);
  EXPECT_TRUE(woken) << "woken, not timed out";
}

}  // namespace
}  // namespace kx
