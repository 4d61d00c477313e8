// A lock, and a condition for its holders to wait on: what two threads
// share is read and changed only under the lock, held by a Hold for the
// length of a scope; a thread that must wait for the other lets the lock go
// while it waits and has it back when it wakes. The Windows side is a slim
// reader/writer lock and a condition variable of the system's; the host's
// wraps the C++ library's.
#pragma once

#include <cstdint>
#include <memory>

namespace kx {

class WaitLock {
 public:
  WaitLock();
  ~WaitLock();
  WaitLock(const WaitLock&) = delete;
  WaitLock& operator=(const WaitLock&) = delete;

  // Holds the lock from its making to the end of its scope. Release and
  // Take let it go and take it again within the scope: a call out to other
  // code (a progress report, say) is made without the lock.
  class Hold {
   public:
    explicit Hold(WaitLock& lock) : lock_(lock) { Take(); }
    ~Hold() {
      if (held_) Release();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    void Take();
    void Release();

   private:
    friend class WaitLock;
    WaitLock& lock_;
    bool held_ = false;
  };

  // Both with `hold` holding this lock: let it go until WakeAll is called
  // (or the thread wakes for no reason: callers test what they wait for
  // again), then hold it again.
  void Wait(Hold& hold);
  // The same, but for at most `milliseconds`: false when that time ran out.
  bool WaitFor(Hold& hold, uint32_t milliseconds);
  // Wakes every waiting thread. Called with or without the lock held.
  void WakeAll();
  // Wakes one waiting thread at the most: for a change that any one of the
  // waiters can take on, where all of them wait for the same thing.
  void WakeOne();

 private:
  struct Native;  // each side's
  std::unique_ptr<Native> native_;
};

}  // namespace kx
