/*
 * ExpansionOutput counts the bytes written against the known length, and Judge turns the stream's
 * closing code into the expansion's, with a reason; EndExpansion then deletes the source when
 * asked and commits the target only after success.
 */
#include "archive/expansion_end.h"

#include <cstdlib>
#include <limits>

#include "platform/file_io.h"

namespace kx {

int32_t ExpansionOutput::Write(const void* data, size_t size) {
  const int64_t n = static_cast<int64_t>(size);
  // Compared with what is left, so no sum can overflow: length 1000, written 900, a block of 200
  // is refused whole and marks passed_.
  if (bounds_.expandedLength != kUnknownLength && n > bounds_.expandedLength - written_) {
    passed_ = true;
    return kExpandDamaged;
  }
  // The file layer takes blocks of at most 2 GiB; decoders hand over far less.
  if (n > std::numeric_limits<int32_t>::max() ||
      !file_.Write(data, static_cast<int32_t>(n)))
    return kExpandWriteFailed;
  written_ += n;
  return kExpandOk;
}

int32_t ExpansionOutput::Judge(int32_t code, std::string& reason) const {
  const std::string recorded = std::to_string(bounds_.expandedLength);
  // passed_ tells damage caused by the length from damage the decoder found.
  if (code == kExpandDamaged && passed_) {
    reason = "it expands to more than the " + recorded + " bytes recorded for it";
    return code;
  }
  // A whole stream that wrote 900 of 1000 recorded bytes is judged damaged.
  if (code != kExpandOk || bounds_.expandedLength == kUnknownLength ||
      written_ == bounds_.expandedLength)
    return code;
  reason = "it expands to " + std::to_string(written_) + " bytes, not the " + recorded +
           " recorded for it";
  return kExpandDamaged;
}

void SayFailure(const ExpansionSettings& settings, const std::string& text) {
  if (settings.showMessages && settings.report) settings.report(text);
}

ExpansionOutcome EndExpansion(NewFile& out, const ExpansionOutcome& outcome,
                              const ExpansionSettings& settings, const std::string& source,
                              const std::string& target) {
  // Deleted before the outcome is checked, so after a failed expansion too.
  if (settings.deleteSource) RemoveFile(source);
  if (outcome.code != kExpandOk) return outcome;
  if (!out.Commit()) {
    SayFailure(settings, "Can't close file " + target);
    // exit does not unwind the stack, so the target's guard never runs; it is removed here
    // instead.
    RemoveFile(target);  // exit skips the guard
    std::exit(1);
  }
  return outcome;
}

}  // namespace kx
