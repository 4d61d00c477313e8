/*
 * Implements WorkerThread over std::thread. A failed start is rethrown as Error carrying the
 * library's message. The destructor joins, so the thread ends before its owner goes.
 */
#include "platform/worker_thread.h"

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/error.h"

namespace kx {

struct WorkerThread::Native {
  std::thread thread;
};

WorkerThread::WorkerThread(std::function<void()> body) : native_(new Native) {
  try {
    native_->thread = std::thread(std::move(body));
  } catch (const std::system_error& e) {
    // std::thread reports a failed start with std::system_error. Other exceptions pass through
    // unchanged.
    throw Error(std::string("Cannot start a thread: ") + e.what());
  }
}

WorkerThread::~WorkerThread() { Join(); }

void WorkerThread::Join() {
  // joinable is false after the first join, so a repeated Join, or the destructor after Join,
  // returns at once.
  if (native_->thread.joinable()) native_->thread.join();
}

void SleepFor(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace kx
