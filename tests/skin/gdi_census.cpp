#include "tests/skin/gdi_census.h"

#include <climits>
#include <vector>

namespace kx::test {
namespace {

constexpr int kSlots = 0x10000;
constexpr size_t kRun = 3;  // never-used slots in a row: the free ones are used up

long SlotOf(HGDIOBJ handle) {
  return static_cast<long>(reinterpret_cast<UINT_PTR>(handle) & 0xFFFF);
}

bool NeverUsed(HGDIOBJ handle) { return (reinterpret_cast<UINT_PTR>(handle) >> 24) == 1; }

// Brushes made one by one; all deleted on the way out.
class BrushPile {
 public:
  ~BrushPile() {
    for (HBRUSH b : brushes_) ::DeleteObject(b);
  }
  bool Add() {
    const HBRUSH b = ::CreateSolidBrush(RGB(1, 2, 3));
    if (b == nullptr) return false;
    brushes_.push_back(b);
    return true;
  }
  size_t size() const { return brushes_.size(); }
  // The last kRun brushes took never-used slots one after the other.
  bool EndsInNewSlots() const {
    if (brushes_.size() < kRun) return false;
    const size_t first = brushes_.size() - kRun;
    for (size_t i = first; i < brushes_.size(); ++i) {
      if (!NeverUsed(brushes_[i])) return false;
      if (SlotOf(brushes_[i]) != SlotOf(brushes_[first]) + static_cast<long>(i - first)) return false;
    }
    return true;
  }
  long FirstOfRun() const { return SlotOf(brushes_[brushes_.size() - kRun]); }

 private:
  std::vector<HBRUSH> brushes_;
};

}  // namespace

long LiveObjectsBySlots() {
  BrushPile pile;
  while (pile.size() < kSlots) {
    if (!pile.Add()) return -1;
    // A hot slot may wrap round to generation 1: three in a row may not.
    if (pile.EndsInNewSlots()) return pile.FirstOfRun() - static_cast<long>(pile.size() - kRun);
  }
  return -1;
}

GdiCensus::GdiCensus()
    : fromSlots_(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS) == 0), before_(Read()) {}

long GdiCensus::Growth() const {
  const long now = Read();
  // A reading that fails counts as a leak: a test must not pass on it.
  if (now < 0 || before_ < 0) return LONG_MAX;
  return now - before_;
}

long GdiCensus::Read() const {
  if (!fromSlots_) return static_cast<long>(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS));
  return LiveObjectsBySlots();
}

}  // namespace kx::test
