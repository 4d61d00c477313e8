// The Windows side of waiting out another program's hold (held_retry.h).
#pragma once

#include <windows.h>

#include <functional>

namespace kx {

// What stands at the name a retried call works on, when access is denied.
enum class HeldTarget { File, Directory };

// Runs `attempt` (true on success, the reason in the thread's last error)
// again after a pause while it fails with a sharing violation, or with access
// denied by something that is going away, until the pauses reach the bound.
// Access denied is final at once when the name is read-only, a directory
// where a file is meant, or (twice in a row) nothing at all: a lasting
// refusal, which no wait mends. Afterwards the last error is the last
// attempt's.
bool RetryWhileHeld(const wchar_t* name, HeldTarget target, const std::function<bool()>& attempt);

}  // namespace kx
