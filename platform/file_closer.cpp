#include "platform/file_closer.h"

#include <exception>
#include <utility>

#include "platform/machine.h"

namespace kx {

namespace {

unsigned ThreadsFor(unsigned asked) {
  if (asked) return asked;
  const unsigned cores = ReadMachine().cores;
  return cores < 2 ? 2 : cores > 4 ? 4 : cores;
}

}  // namespace

FileCloser::FileCloser(unsigned threads, size_t waiting) : waitingLimit_(waiting ? waiting : 1) {
  threads = ThreadsFor(threads);
  try {
    for (unsigned i = 0; i < threads; ++i)
      threads_.push_back(std::make_unique<WorkerThread>([this] { Work(); }));
  } catch (...) {
    End();  // the threads already started would otherwise wait for work forever
    throw;
  }
}

FileCloser::~FileCloser() { End(); }

void FileCloser::End() {
  {
    WaitLock::Hold hold(lock_);
    ending_ = true;
  }
  lock_.WakeAll();
  threads_.clear();  // each thread closes what is left before it ends
}

void FileCloser::Work() {
  WaitLock::Hold hold(lock_);
  for (;;) {
    while (waiting_.empty() && !ending_) lock_.Wait(hold);
    if (waiting_.empty()) return;
    Pending next = std::move(waiting_.front());
    waiting_.pop_front();
    ++closing_;
    const bool wake = writerWaits_;  // a hand-over waiting for room
    hold.Release();
    if (wake) lock_.WakeAll();
    std::string failure;
    try {
      failure = Finish(next);
    } catch (const std::exception& e) {  // out of memory, say: the thread goes on
      failure = "Cannot write file \"" + next.path + "\". " + e.what();
    }
    hold.Take();
    --closing_;
    if (failure_.empty()) failure_ = std::move(failure);
    if (writerWaits_) lock_.WakeAll();  // a drain waiting for the last close
  }
}

std::string FileCloser::Finish(Pending& file) {
  if (!file.file.IsOpen()) {  // handed over as its bytes
    file.file = File::Create(file.path);
    if (!file.file.IsOpen()) return "Cannot create file \"" + file.path + "\". " + LastErrorText();
    const auto size = static_cast<int32_t>(file.bytes.size());
    if (size > 0 && !file.file.Write(file.bytes.data(), size)) return Discard(file);
  }
  return file.file.Close() ? "" : Discard(file);
}

std::string FileCloser::Discard(Pending& file) {
  std::string failure = "Cannot write file \"" + file.path + "\". " + LastErrorText();
  file.file.Close();
  RemoveFile(file.path);
  return failure;
}

void FileCloser::RaiseFailure(WaitLock::Hold& hold) {
  if (failure_.empty()) return;
  const std::string failure = failure_;
  hold.Release();
  throw Error(failure);
}

void FileCloser::Close(std::string path, File file) {
  HandOver({std::move(path), std::move(file), {}});
}

void FileCloser::CreateWhole(std::string path, std::vector<unsigned char> bytes) {
  HandOver({std::move(path), File(), std::move(bytes)});
}

void FileCloser::HandOver(Pending pending) {
  WaitLock::Hold hold(lock_);
  WaitForWorkers(hold, [this] { return waiting_.size() < waitingLimit_ || !failure_.empty(); });
  // Even after a failure the file is closed, and removed, by a thread.
  waiting_.push_back(std::move(pending));
  hold.Release();
  lock_.WakeOne();
  hold.Take();
  RaiseFailure(hold);
}

void FileCloser::Drain() {
  WaitLock::Hold hold(lock_);
  WaitForWorkers(hold, [this] { return waiting_.empty() && closing_ == 0; });
  RaiseFailure(hold);
}

}  // namespace kx
