#include "platform/worker_thread.h"

#include <windows.h>
#include <process.h>

#include <utility>

#include "platform/error.h"
#include "platform/file_io.h"

namespace kx {

// The body lives here, beside the thread's handle, until the join: the
// thread reads it for as long as it runs.
struct WorkerThread::Native {
  std::function<void()> body;
  HANDLE thread = nullptr;
};

namespace {

// _beginthreadex rather than CreateThread: the C runtime sets up what its
// own calls on the new thread want.
unsigned __stdcall RunBody(void* body) {
  (*static_cast<std::function<void()>*>(body))();
  return 0;
}

}  // namespace

WorkerThread::WorkerThread(std::function<void()> body) : native_(new Native{std::move(body)}) {
  const uintptr_t started = _beginthreadex(nullptr, 0, &RunBody, &native_->body, 0, nullptr);
  if (started == 0) throw Error("Cannot start a thread: " + LastErrorText());
  native_->thread = reinterpret_cast<HANDLE>(started);
}

WorkerThread::~WorkerThread() { Join(); }

void WorkerThread::Join() {
  if (!native_->thread) return;
  ::WaitForSingleObject(native_->thread, INFINITE);
  ::CloseHandle(native_->thread);
  native_->thread = nullptr;
}

void SleepFor(uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace kx
