#include "platform/held_retry.h"

#include <chrono>
#include <thread>

namespace kx {

namespace {

void PlainSleep(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

PauseHook pauseHook = &PlainSleep;
bool firstAnswerOnly = false;

}  // namespace

uint32_t HeldRetryPause(unsigned retry) {
  return retry >= 3 ? kLongestPauseMs : 5u << retry;
}

void SetPauseHook(PauseHook hook) { pauseHook = hook ? hook : &PlainSleep; }

void PauseFor(uint32_t milliseconds) { pauseHook(milliseconds); }

TakeFirstAnswer::TakeFirstAnswer() : before_(firstAnswerOnly) { firstAnswerOnly = true; }
TakeFirstAnswer::~TakeFirstAnswer() { firstAnswerOnly = before_; }
bool FirstAnswerOnly() { return firstAnswerOnly; }

}  // namespace kx
