#include "core/run_progress.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/codec_packs.h"
#include "core/pack_dispatch.h"

namespace kx {

namespace {

// Expected time per byte of each kind of work, in hundredths of a copied
// byte's, measured under Wine on an installer of real program files. A
// compressed pack's cost is its kind's (core/codec_packs.h): it counts its
// compressed bytes and covers its expansion and the extraction of the tar
// inside; a plain tar's covers its extraction.
constexpr int64_t kCopyCost = 100;
constexpr int64_t kScanCost = 100;
// A streamed pack's bytes read once for the integrity record's checksum,
// from the system's cache (the scan has just read them).
constexpr int64_t kSumCost = 15;
// Before the scan every byte is guessed to be a gzip-compressed tar's.
constexpr const char* kGuessedKind = ".stz";

int64_t ExpansionCost(const std::string& name) {
  const CodecPackKind* kind = PackKindOf(name);
  return kind ? kind->expansionCost : 0;  // the other packs stay as they are
}

}  // namespace

void TRunProgress::Start(int64_t maximum, const std::vector<int64_t>& weights) {
  maximum_ = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(maximum, 0), INT32_MAX));
  position_ = 0;
  shown_ = -1;
  ends_.clear();
  phase_ = 0;
  lastRound_ = lastMove_ = host_.Milliseconds();
  host_.SetProgressRange(maximum_);
  Divide(weights);
}

void TRunProgress::Plan(const std::vector<int64_t>& weights) {
  position_ = std::max(position_, PhaseEnd());
  Divide(weights);
}

void TRunProgress::Divide(const std::vector<int64_t>& weights) {
  int64_t whole = 0;
  for (int64_t w : weights) whole += std::max<int64_t>(w, 0);
  const double rest = maximum_ - position_;
  ends_.clear();
  int64_t sum = 0;
  for (int64_t w : weights) {
    sum += std::max<int64_t>(w, 0);
    // The last phase ends exactly at the maximum, whatever the rounding.
    const double share = whole > 0 ? static_cast<double>(sum) / static_cast<double>(whole) : 1.0;
    ends_.push_back(position_ + static_cast<int32_t>(rest * share));
  }
  if (!ends_.empty()) ends_.back() = maximum_;
  phase_ = 0;
  phaseStart_ = position_;
}

int32_t TRunProgress::PhaseEnd() const { return phase_ < ends_.size() ? ends_[phase_] : maximum_; }

void TRunProgress::NextPhase() {
  position_ = std::max(position_, PhaseEnd());
  if (phase_ < ends_.size()) ++phase_;
  phaseStart_ = position_;
  // The last phase over, the bar is full at once.
  if (phase_ >= ends_.size()) return Show();
  ShowWhenDue(host_.Milliseconds());
}

void TRunProgress::Step(int64_t done, int64_t total) {
  const int32_t end = PhaseEnd();
  const double part =
      total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 1.0;
  const int32_t at = phaseStart_ + static_cast<int32_t>((end - phaseStart_) * part);
  position_ = std::max(position_, std::min(at, end));
  const uint32_t now = host_.Milliseconds();
  if (now - lastRound_ < kMessageRoundMs) return;
  lastRound_ = now;
  // The bar is only drawn when messages are processed: moving it in between
  // would cost a message per block for nothing anyone sees.
  ShowWhenDue(now);
  host_.ProcessMessages();
}

void TRunProgress::ShowWhenDue(uint32_t now) {
  if (now - lastMove_ < kBarMoveMs) return;
  lastMove_ = now;
  Show();
}

void TRunProgress::Show() {
  if (position_ == shown_) return;
  shown_ = position_;
  host_.SetProgressPosition(position_);
}

std::vector<int64_t> ScanPlan(int64_t payloadEnd) {
  const int64_t bytes = std::max<int64_t>(payloadEnd, 0);
  return {bytes * kScanCost, bytes * (kCopyCost + FindCodecPackKind(kGuessedKind)->expansionCost)};
}

std::vector<int64_t> PacksPlan(const std::vector<TExtraPack>& table, bool recorded) {
  std::vector<int64_t> weights;
  for (const TExtraPack& p : table) {
    const int64_t cost = !IsStreamedPack(p.Name) ? kCopyCost : recorded ? kSumCost : 0;
    weights.push_back(std::max<int64_t>(PackLength(p), 0) * cost);
  }
  for (const TExtraPack& p : table)
    weights.push_back(std::max<int64_t>(PackLength(p), 0) * ExpansionCost(p.Name));
  return weights;
}

}  // namespace kx
