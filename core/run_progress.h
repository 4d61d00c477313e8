// One progress bar across the whole installation run, and a window that keeps
// answering while the run works on the user-interface thread.
//
// The run is a row of phases: the scan of the file, copying each pack, then
// expanding each. Every phase gets a stretch of the bar in proportion to the
// time it is expected to take (its bytes times a cost per byte of its kind),
// so the bar runs once from 0 to its maximum and never goes back. What is
// left of the bar is shared out again once more is known: before the scan
// only the payload's size is, after it the pack table.
//
// Pending messages are processed on a time basis, at most one round every
// few tens of milliseconds, whatever the step: under Wine one round costs as
// much as scanning hundreds of kilobytes, so a round per block would make the
// run several times slower, and the window answers just as well.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/progress.h"
#include "core/pack_table.h"

namespace kx {

// What the bar and the rounds of message processing need of the window.
class TProgressHost {
 public:
  virtual ~TProgressHost() = default;
  // The progress bar's maximum, then its minimum 0.
  virtual void SetProgressRange(int32_t maximum) = 0;
  virtual void SetProgressPosition(int32_t position) = 0;
  virtual void ProcessMessages() = 0;
  // Milliseconds from some fixed start; paces message processing.
  virtual uint32_t Milliseconds() = 0;
};

// At most one round of message processing per this many milliseconds.
constexpr uint32_t kMessageRoundMs = 40;
// At most one move of the bar per this many milliseconds. Under Wine moving
// the skinned bar and painting it costs several times a plain round (1 to 3
// ms); once a round still costs a few percent of a run and gives a large
// installer that unpacks in 4 s some 70 positions.
constexpr uint32_t kBarMoveMs = 40;

class TRunProgress : public TProgress {
 public:
  explicit TRunProgress(TProgressHost& host) : host_(host) {}

  // The bar runs from 0 to `maximum` (at most the 32-bit range a bar
  // takes); `weights` share it out among the phases to come, and the first
  // of them begins.
  void Start(int64_t maximum, const std::vector<int64_t>& weights);
  // The current phase is over; `weights` share out what is left of the bar
  // among the phases to come instead of the ones planned, and the first begins.
  void Plan(const std::vector<int64_t>& weights);
  // The current phase is over: the bar stands at its end; the next begins.
  void NextPhase();
  // How far the current phase has come. Processes pending messages when
  // the last round is at least kMessageRoundMs ago, moving the bar first
  // when its last move is at least kBarMoveMs ago.
  void Step(int64_t done, int64_t total) override;

  // Where the bar stands in the run (the window may show an older position).
  int32_t Position() const { return position_; }

 private:
  // Shares out the bar from the current position on.
  void Divide(const std::vector<int64_t>& weights);
  int32_t PhaseEnd() const;
  // Gives the window the current position when its last move is long enough ago.
  void ShowWhenDue(uint32_t now);
  void Show();

  TProgressHost& host_;
  int32_t maximum_ = 0;
  std::vector<int32_t> ends_;  // each planned phase's end on the bar
  size_t phase_ = 0;           // index into ends_
  int32_t phaseStart_ = 0;
  int32_t position_ = 0;
  int32_t shown_ = -1;  // the position the window was last given
  uint32_t lastRound_ = 0;
  uint32_t lastMove_ = 0;
};

// The phases before the scan: the scan itself, then the rest of the run as
// one guess (every byte copied and expanded as a compressed tar).
std::vector<int64_t> ScanPlan(int64_t payloadEnd);
// The phases after the scan: copying each pack, in table order (for a
// streamed pack, reading it for its checksum when the payload is
// `recorded`, else nothing), then expanding each (nothing for the packs that
// stay as they are).
std::vector<int64_t> PacksPlan(const std::vector<TExtraPack>& table, bool recorded);

}  // namespace kx
