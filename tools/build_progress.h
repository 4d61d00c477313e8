// What the builder tells while it packs: on a terminal, one line that it
// rewrites a few times a second (files and bytes packed, rate, time left);
// elsewhere nothing. The closing summary is the caller's.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <vector>

#include "tools/byte_sink.h"

namespace kx::tools {

class BuildProgress {
 public:
  // `live` false keeps it quiet (the output is not a terminal).
  BuildProgress(std::ostream& out, bool live, uint64_t totalFiles, uint64_t totalBytes);
  // A build that stops early clears its line too, before the error is told.
  ~BuildProgress() { Finish(); }
  void AddBytes(uint64_t bytes);
  void AddFile();
  // Clears the live line.
  void Finish();
  uint64_t bytes() const { return bytes_; }

 private:
  void Show(bool force);

  std::ostream& out_;
  bool live_;
  uint64_t totalFiles_, totalBytes_;
  uint64_t files_ = 0, bytes_ = 0;
  std::chrono::steady_clock::time_point start_, shown_;
  bool anyShown_ = false;
};

// Counts the bytes that pass into the next stage. `fileEnds` holds, for each
// file in the stream, the stream offset where its data ends, ascending.
class ProgressSink : public ByteSink {
 public:
  ProgressSink(ByteSink& out, BuildProgress& progress, std::vector<uint64_t> fileEnds)
      : out_(out), progress_(progress), fileEnds_(std::move(fileEnds)) {}
  void Write(const char* data, size_t size) override;

 private:
  ByteSink& out_;
  BuildProgress& progress_;
  std::vector<uint64_t> fileEnds_;
  size_t nextFile_ = 0;
  uint64_t written_ = 0;
};

}  // namespace kx::tools
