/*
 * The destructor deletes the file only when this guard created it and neither a successful Commit
 * nor Handover ran; a failed close in Commit leaves it to delete.
 */
#include "platform/new_file.h"

#include <utility>

namespace kx {

NewFile::NewFile(std::string path)
    : path_(std::move(path)), file_(File::Create(path_)), created_(file_.IsOpen()) {}

NewFile::~NewFile() {
  if (committed_ || !created_) return;
  file_.Close();
  RemoveFile(path_);
}

bool NewFile::Commit() {
  if (!file_.IsOpen()) return false;
  committed_ = file_.Close();
  return committed_;
}

File NewFile::Handover() {
  committed_ = true;
  return std::move(file_);
}

}  // namespace kx
