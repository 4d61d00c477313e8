/*
 * Holds the pause hook and the first-answer flag, process-wide state that the retry loop reads.
 */
#include "platform/held_retry.h"

#include "platform/worker_thread.h"

namespace kx {

namespace {

PauseHook pauseHook = &SleepFor;
bool firstAnswerOnly = false;

}  // namespace

uint32_t HeldRetryPause(unsigned retry) {
  // Retries 0, 1, 2 give 5, 10, 20 ms; from 3 on the shift is skipped.
  return retry >= 3 ? kLongestPauseMs : 5u << retry;
}

void SetPauseHook(PauseHook hook) { pauseHook = hook ? hook : &SleepFor; }

void PauseFor(uint32_t milliseconds) { pauseHook(milliseconds); }

TakeFirstAnswer::TakeFirstAnswer() : before_(firstAnswerOnly) { firstAnswerOnly = true; }
TakeFirstAnswer::~TakeFirstAnswer() { firstAnswerOnly = before_; }
bool FirstAnswerOnly() { return firstAnswerOnly; }

}  // namespace kx
