/*
 * Runs a failing file-system call again and again, judging each failure's last error to tell a
 * passing hold from a lasting refusal, and pausing through PauseFor between tries.
 */
#include "platform/held_retry_win32.h"

#include "platform/held_retry.h"

namespace kx {

namespace {

enum class Answer { Held, Final, NothingThere };

Answer Judge(DWORD error, const wchar_t* name, HeldTarget target) {
  if (error == ERROR_SHARING_VIOLATION) return Answer::Held;
  if (error != ERROR_ACCESS_DENIED) return Answer::Final;
  const DWORD attributes = GetFileAttributesW(name);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Any other reason the name cannot be looked at is treated as a hold.
    const DWORD why = GetLastError();
    // A name whose deletion is pending cannot be looked at either.
    return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND ? Answer::NothingThere
                                                                      : Answer::Held;
  }
  if (attributes & FILE_ATTRIBUTE_READONLY) return Answer::Final;
  if (target == HeldTarget::File && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return Answer::Final;
  return Answer::Held;
}

}  // namespace

bool RetryWhileHeld(const wchar_t* name, HeldTarget target, const std::function<bool()>& attempt) {
  uint32_t waited = 0;
  bool nothingThereBefore = false;
  for (unsigned retry = 0;; ++retry) {
    if (attempt()) return true;
    const DWORD error = GetLastError();
    const Answer answer = Judge(error, name, target);
    // NothingThere is lasting only the second time in a row; the first time is retried at once,
    // without a pause.
    const bool lasting = answer == Answer::Final || (answer == Answer::NothingThere && nothingThereBefore);
    nothingThereBefore = answer == Answer::NothingThere;
    const uint32_t pause = HeldRetryPause(retry);
    // Only pauses taken count: 5 + 10 + 20 then 40 ms each sums to 9995 ms, and the next 40 ms
    // would pass 10000, so the loop stops.
    if (lasting || FirstAnswerOnly() || waited + pause > kHeldRetryBoundMs) {
      // Judge may have called GetFileAttributesW, so the attempt's own error is put back.
      SetLastError(error);
      return false;
    }
    // What went away since the denial is tried again at once.
    if (answer == Answer::NothingThere) continue;
    waited += pause;
    PauseFor(pause);
  }
}

}  // namespace kx
