// What every expansion (gzip, zstd, xz) does the same way: its output held
// to its bounds, its reports and its ending.
#pragma once

#include <cstdint>
#include <string>

#include "archive/expansion_bounds.h"
#include "archive/expansion_result.h"
#include "platform/new_file.h"

namespace kx {

// The target as an expansion writes it, held to the expansion's length.
class ExpansionOutput {
 public:
  ExpansionOutput(File& file, const ExpansionBounds& bounds) : file_(file), bounds_(bounds) {}

  // Writes the block whole and returns kExpandOk; kExpandWriteFailed when
  // the system did not take it (its reason still to be read); kExpandDamaged,
  // writing nothing, when the block would pass the known length.
  int32_t Write(const void* data, size_t size);
  // The expansion's code once its stream ended with `code`: a whole stream
  // short of a known length is damaged too. For damage the length caused,
  // `reason` says so in a few words.
  int32_t Judge(int32_t code, std::string& reason) const;
  int64_t written() const { return written_; }

 private:
  File& file_;
  ExpansionBounds bounds_;
  int64_t written_ = 0;
  bool passed_ = false;  // a block would have passed the known length
};

// Tells `settings.report` of a failure, where the settings ask for reports.
void SayFailure(const ExpansionSettings& settings, const std::string& text);

// Ends an expansion whose source is closed: deletes the source when the
// settings say so, and keeps the target only after a whole expansion (the
// guard deletes it otherwise). A target that cannot be closed ends the
// process with exit code 1.
ExpansionOutcome EndExpansion(NewFile& out, const ExpansionOutcome& outcome,
                              const ExpansionSettings& settings, const std::string& source,
                              const std::string& target);

}  // namespace kx
