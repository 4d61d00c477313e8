// The files of an extraction finished on threads of their own: a file
// written whole is closed there, and a small one is made, written and closed
// there from its bytes. Under Wine each of those calls is a round trip to
// Wine's server, and while the other core idles each waits for it to wake;
// on Windows a scanner looks at each file as it is closed. The writing
// thread goes on to the next entry meanwhile, and the calls of several
// files overlap.
//
// A file handed over may not be opened by anything else yet: whoever reads
// it or writes its name again calls Drain first. A file that cannot be
// made or stored is removed, as a NewFile's guard would, and reported to the
// writing thread at its next hand-over or drain. The destructor finishes and
// waits for every file still handed over, so nothing is left open beneath a
// work directory about to be removed.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/wait_lock.h"
#include "platform/worker_thread.h"

namespace kx {

class FileCloser {
 public:
  // `threads` threads, 0 for one a core, 2 to 4 (two hide each other's
  // round trips even on one core; under Wine on two cores one took much
  // longer than two, and four longer too). At most `waiting` files wait for
  // a thread, with their bytes or write buffers (64 KiB each, file_io.h),
  // before a hand-over waits itself.
  explicit FileCloser(unsigned threads = 0, size_t waiting = 32);
  ~FileCloser();
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

  // Takes an open file written whole; raises Error ("Cannot write file ...")
  // when a file handed over earlier could not be stored.
  void Close(std::string path, File file);
  // Takes the bytes of a small file, to be made (replacing one of its name),
  // written and closed; raises as Close does.
  void CreateWhole(std::string path, std::vector<unsigned char> bytes);
  // Waits until every file handed over is closed; raises Error as Close does.
  void Drain();

 private:
  struct Pending {
    std::string path;
    File file;
    std::vector<unsigned char> bytes;  // when the file is not yet made
  };

  void HandOver(Pending pending);
  // Lets the threads finish what they were given and waits for them.
  void End();
  // Why `file` could not be made or stored, in a report; empty when it was.
  std::string Finish(Pending& file);
  // The report of a failed write; the file closed and removed.
  std::string Discard(Pending& file);

  void Work();
  void RaiseFailure(WaitLock::Hold& hold);
  // The writing thread waits, with `hold`, until `done` says so; the
  // closing threads wake it only while it does, not at every close.
  template <typename Done>
  void WaitForWorkers(WaitLock::Hold& hold, Done done) {
    writerWaits_ = true;
    while (!done()) lock_.Wait(hold);
    writerWaits_ = false;
  }

  WaitLock lock_;  // guards all below but the threads
  std::deque<Pending> waiting_;
  size_t closing_ = 0;  // taken by a thread and not yet closed
  size_t waitingLimit_;
  bool ending_ = false;
  bool writerWaits_ = false;
  std::string failure_;  // the first close that failed, as reported
  std::vector<std::unique_ptr<WorkerThread>> threads_;
};

}  // namespace kx
