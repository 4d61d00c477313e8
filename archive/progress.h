// How a long step (a scan, a copy, an expansion, an extraction) tells its
// caller how far it has come. The step only reports; the caller decides what
// that means (the installer moves its bar and keeps its window answering),
// so no window code reaches down into the archive code. Every decoder takes
// a TProgress* that may be null and reports through ReportProgress.
#pragma once

#include <cstdint>

namespace kx {

class TProgress {
 public:
  virtual ~TProgress() = default;
  // `done` of `total` units of the step (bytes of its input) are through.
  // Called often, so it must stay cheap; `done` never goes back in one step.
  virtual void Step(int64_t done, int64_t total) = 0;
};

inline void ReportProgress(TProgress* progress, int64_t done, int64_t total) {
  if (progress) progress->Step(done, total);
}

// One part of a step made of several (a gzip expansion, then the extraction
// of the tar it gave): reports its own 0..total as `from`..`to` of `parts`
// shares of the whole step.
class TProgressPart : public TProgress {
 public:
  TProgressPart(TProgress* whole, int from, int to, int parts)
      : whole_(whole), from_(from), to_(to), parts_(parts) {}

  void Step(int64_t done, int64_t total) override {
    if (!whole_) return;
    // Fine enough for a bar, and far from overflowing for 2 GiB steps.
    constexpr int64_t kScale = 1 << 16;
    const int64_t within = total > 0 ? done * (to_ - from_) * kScale / total : (to_ - from_) * kScale;
    whole_->Step(from_ * kScale + within, parts_ * kScale);
  }

 private:
  TProgress* whole_;
  int64_t from_, to_, parts_;
};

}  // namespace kx
