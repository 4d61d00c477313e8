// Counts the process's live GDI objects, so that a leak test fails on one
// object leaked per cycle. Where the system answers GetGuiResources, that is
// the count. Wine answers 0; there the count is read from its handle table:
// a handle's low word is its slot and its top byte the slot's generation,
// 1 for a slot never used before. Freed slots are handed out again before
// new ones, so the fresh objects needed until a never-used slot comes up are
// the free slots, and the slot less that number is the live objects (plus a
// fixed base).
#pragma once

#include <windows.h>

namespace kx::test {

class GdiCensus {
 public:
  // Takes the first reading.
  GdiCensus();
  // Live objects now, less those at the first reading; LONG_MAX when a
  // reading failed.
  long Growth() const;
  // Whether the readings come from the handle table (under Wine).
  bool FromSlots() const { return fromSlots_; }
  // The first reading worked.
  bool Readable() const { return before_ >= 0; }

 private:
  long Read() const;
  bool fromSlots_;
  long before_;
};

// The live objects by the handle table, plus a fixed base; -1 when the
// handles do not look as expected. Each reading leaves three more slots
// used, none of them live.
long LiveObjectsBySlots();

}  // namespace kx::test
