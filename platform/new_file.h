// A file being made. Unless Commit stored it whole, the guard closes and
// deletes it when it goes out of scope, so a write that fails half-way (a
// full disk, a damaged source) never leaves a short file that looks whole.
#pragma once

#include <string>

#include "platform/file_io.h"

namespace kx {

class NewFile {
 public:
  // Creates the file, replacing an existing one; see IsOpen.
  explicit NewFile(std::string path);
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  bool IsOpen() const { return file_.IsOpen(); }
  File& file() { return file_; }
  // Flushes and closes; false when not all was stored. The system's reason
  // is still there to read: the file goes only with the guard.
  bool Commit();
  // The open file, written whole, for another owner to close (and to remove
  // when that fails, file_closer.h); the guard keeps nothing.
  File Handover();

 private:
  std::string path_;
  File file_;
  bool created_;
  bool committed_ = false;
};

}  // namespace kx
