/*
 * Turns machine facts into a thread count and a memory budget, and reads a forced count from text.
 */
#include "archive/decode_plan.h"

#include <algorithm>

namespace kx {

DecodePlan PlanDecoding(const DecodeMachine& machine, uint64_t perThread, unsigned heldBeyond) {
  const MachineFacts& m = machine.facts;
  uint64_t budget = UINT64_MAX;
  // A zero fact is unknown; with 8 GiB of memory and 3 GiB of address space free, the budget is
  // min(2 GiB, 1.5 GiB) = 1.5 GiB.
  if (m.physicalBytes > 0) budget = std::min(budget, m.physicalBytes / 4);
  if (m.addressSpaceFree > 0) budget = std::min(budget, m.addressSpaceFree / 2);
  if (budget == UINT64_MAX) budget = kDefaultDecodeBudget;
  DecodePlan plan;
  plan.budget = budget;
  const unsigned wanted = machine.forcedThreads > 0 ? machine.forcedThreads : m.cores;
  plan.threads = std::clamp(wanted, 1u, kMaxDecodeThreads);
  // Budget 256 MiB, 100 MiB a thread, none held beyond: four threads drop to two (200 MiB), never
  // below one.
  while (plan.threads > 1 && perThread > 0 && (plan.threads + heldBeyond) * perThread > budget)
    --plan.threads;
  return plan;
}

unsigned ParseThreadCount(const std::string& text) {
  // Only one or two digits: "016" and "0" both give 0.
  if (text.empty() || text.size() > 2) return 0;
  unsigned n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  return n >= 1 && n <= kMaxDecodeThreads ? n : 0;
}

}  // namespace kx
