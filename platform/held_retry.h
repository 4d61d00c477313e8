// Waiting out another program's brief hold on a file.
//
// On-access virus scanners, indexers and backup or sync agents open each new
// file for a moment, and while they hold it Windows refuses to delete or
// replace it (a sharing violation), and refuses a new file or directory at a
// name whose deletion is still pending (access denied). The file layer's
// delete, create-or-replace, directory removal and directory creation try
// again on those two answers, with short pauses, until the pauses add up to
// kHeldRetryBoundMs; any other answer is final at once.
//
// Bound: 10 s. Such programs release a new file within tens to hundreds of
// milliseconds as a rule (a scan of a large file on a slow disk takes some
// seconds); a refusal that outlasts 10 s is a program that keeps the file
// open, which no wait mends, and the user then gets the error, naming the
// file and the system's reason, while the run is still fresh.
// Backoff: 5, 10, 20 ms, then every 40 ms. A hold is mostly over within the
// first pauses; after that a retry comes at most 40 ms after the release, and
// no pause is longer than one round of the window's message processing, so a
// window whose program set the pause hook keeps answering all along. A
// retry costs one system call: nothing beside a pause.
#pragma once

#include <cstdint>

namespace kx {

constexpr uint32_t kHeldRetryBoundMs = 10000;
// The longest single pause: the basis of the message rounds (40 ms).
constexpr uint32_t kLongestPauseMs = 40;

// The pause before retry `retry` (0 for the first): 5, 10, 20, 40, 40, ... ms.
uint32_t HeldRetryPause(unsigned retry);

// What the program does while the file layer pauses: wait `milliseconds` (at
// most kLongestPauseMs) and, in the installer, process pending messages.
// The platform knows no windows: the program start sets the hook. nullptr
// puts back the plain sleep.
using PauseHook = void (*)(uint32_t milliseconds);
void SetPauseHook(PauseHook hook);
// One pause through the hook.
void PauseFor(uint32_t milliseconds);

// While one lives, the file layer takes the first answer: a held file is
// left as it is at once, not waited for. For a clean-up that must not wait
// 10 s on each file a still running program keeps open.
class TakeFirstAnswer {
 public:
  TakeFirstAnswer();
  ~TakeFirstAnswer();
  TakeFirstAnswer(const TakeFirstAnswer&) = delete;
  TakeFirstAnswer& operator=(const TakeFirstAnswer&) = delete;

 private:
  bool before_;
};
// Whether a TakeFirstAnswer lives.
bool FirstAnswerOnly();

}  // namespace kx
