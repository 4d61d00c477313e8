/*
 * Draws the builder's live progress line and feeds it from the byte stream. ProgressSink passes
 * each chunk on to the next stage, then reports the bytes and every file whose end offset the
 * running total has reached. BuildProgress redraws at most once per kInterval unless forced, and
 * Finish erases the line.
 */
#include "tools/build_progress.h"

#include <cstdio>
#include <string>

namespace kx::tools {

namespace {

constexpr auto kInterval = std::chrono::milliseconds(250);

std::string Megabytes(uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1e6);
  return text;
}

std::string Clock(double seconds) {
  // Rounds to whole seconds, so 89.6 becomes 90 and prints as 1:30.
  const auto s = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

}  // namespace

BuildProgress::BuildProgress(std::ostream& out, bool live, uint64_t totalFiles,
                             uint64_t totalBytes)
    : out_(out),
      live_(live),
      totalFiles_(totalFiles),
      totalBytes_(totalBytes),
      start_(std::chrono::steady_clock::now()),
      shown_(start_ - kInterval) {}  // the first step shows at once

void BuildProgress::AddBytes(uint64_t bytes) {
  bytes_ += bytes;
  Show(false);
}

void BuildProgress::AddFile() {
  ++files_;
  Show(false);
}

void BuildProgress::Show(bool force) {
  if (!live_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - shown_ < kInterval) return;
  shown_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(bytes_) / seconds : 0;
  std::string line = "packing: " + std::to_string(files_) + "/" + std::to_string(totalFiles_) +
                     " files, " + Megabytes(bytes_) + "/" + Megabytes(totalBytes_) + " MB, " +
                     Megabytes(static_cast<uint64_t>(rate)) + " MB/s";
  // Time left needs a rate, and it is left out once more bytes have come than the total, because
  // the unsigned difference would wrap.
  if (rate > 0 && totalBytes_ >= bytes_)
    line += ", " + Clock(static_cast<double>(totalBytes_ - bytes_) / rate) + " left";
  // A carriage return and erase-to-end-of-line overwrite the previous line in place.
  out_ << "\r\033[K" << line << std::flush;
  anyShown_ = true;
}

void BuildProgress::Finish() {
  if (anyShown_) out_ << "\r\033[K" << std::flush;
  anyShown_ = false;
}

void ProgressSink::Write(const char* data, size_t size) {
  out_.Write(data, size);
  written_ += size;
  progress_.AddBytes(size);
  // One chunk can end several files: with ends {10, 20} and 25 bytes written at once, two files
  // are counted.
  while (nextFile_ < fileEnds_.size() && fileEnds_[nextFile_] <= written_) {
    ++nextFile_;
    progress_.AddFile();
  }
}

}  // namespace kx::tools
