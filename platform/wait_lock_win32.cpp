#include "platform/wait_lock.h"

#include <windows.h>

namespace kx {

// Both came with Vista, the oldest system the program runs on. Neither
// needs undoing: they hold no handle, only their zero-initialised word.
struct WaitLock::Native {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
};

WaitLock::WaitLock() : native_(new Native) {}
WaitLock::~WaitLock() = default;

void WaitLock::Hold::Take() {
  ::AcquireSRWLockExclusive(&lock_.native_->lock);
  held_ = true;
}

void WaitLock::Hold::Release() {
  held_ = false;
  ::ReleaseSRWLockExclusive(&lock_.native_->lock);
}

void WaitLock::Wait(Hold& hold) {
  // An infinite wait ends only when woken, and holds the lock again then.
  ::SleepConditionVariableSRW(&native_->changed, &hold.lock_.native_->lock, INFINITE, 0);
}

bool WaitLock::WaitFor(Hold& hold, uint32_t milliseconds) {
  // On a timeout, as on a wake, the call returns with the lock held again.
  if (::SleepConditionVariableSRW(&native_->changed, &hold.lock_.native_->lock, milliseconds, 0)) return true;
  return ::GetLastError() != ERROR_TIMEOUT;
}

void WaitLock::WakeAll() { ::WakeAllConditionVariable(&native_->changed); }
void WaitLock::WakeOne() { ::WakeConditionVariable(&native_->changed); }

}  // namespace kx
