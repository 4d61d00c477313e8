// A thread of the program's own, owned like a handle: whoever holds the
// WorkerThread holds the thread, and its destructor waits for the thread to
// end, so nothing the body uses can go away beneath it. The Windows side
// starts and waits on the system's threads itself; the host's wraps the C++
// library's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kx {

class WorkerThread {
 public:
  // Runs `body` on a new thread at once. The body catches what it throws
  // (an exception that leaves it ends the program). Throws
  // Error, with the system's reason, when no thread can start.
  explicit WorkerThread(std::function<void()> body);
  // Waits for the thread to end.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Waits for the thread to end; at once when it was waited for before.
  // Not from the thread itself.
  void Join();

 private:
  struct Native;  // each side's
  std::unique_ptr<Native> native_;
};

// The calling thread sleeps `milliseconds`.
void SleepFor(uint32_t milliseconds);

}  // namespace kx
