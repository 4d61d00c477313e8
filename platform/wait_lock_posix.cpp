/*
 * Implements WaitLock with std::mutex and std::condition_variable. Hold locks and unlocks the
 * mutex itself. Wait and WaitFor briefly wrap the already-held mutex in a unique_lock with
 * adopt_lock, so the condition variable can unlock and relock it. They then release that
 * unique_lock, so only the Hold ever unlocks.
 */
#include "platform/wait_lock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kx {

struct WaitLock::Native {
  std::mutex lock;
  std::condition_variable changed;
};

WaitLock::WaitLock() : native_(new Native) {}
WaitLock::~WaitLock() = default;

void WaitLock::Hold::Take() {
  lock_.native_->lock.lock();
  held_ = true;
}

void WaitLock::Hold::Release() {
  held_ = false;
  lock_.native_->lock.unlock();
}

void WaitLock::Wait(Hold& hold) {
  std::unique_lock<std::mutex> held(hold.lock_.native_->lock, std::adopt_lock);
  native_->changed.wait(held);
  held.release();  // the Hold keeps it
}

bool WaitLock::WaitFor(Hold& hold, uint32_t milliseconds) {
  std::unique_lock<std::mutex> held(hold.lock_.native_->lock, std::adopt_lock);
  const std::cv_status status = native_->changed.wait_for(held, std::chrono::milliseconds(milliseconds));
  held.release();  // the Hold keeps it
  // A spurious wake also reports no_timeout, so it returns true.
  return status == std::cv_status::no_timeout;
}

void WaitLock::WakeAll() { native_->changed.notify_all(); }
void WaitLock::WakeOne() { native_->changed.notify_one(); }

}  // namespace kx
