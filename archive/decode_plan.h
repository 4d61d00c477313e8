// How many threads decode one pack and how much memory they may hold
// between them: from the machine's cores and memory, and never more than a
// 32-bit process's address space can spare, however many cores it has.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace kx {

// The machine, and a thread count forced from outside (0: none).
struct DecodeMachine {
  MachineFacts facts;
  unsigned forcedThreads = 0;
};

// Never more decoding threads than this: each takes a stack and a decoder
// of its own from an address space of 2 GiB.
constexpr unsigned kMaxDecodeThreads = 16;
// The memory the decoders may hold when the machine does not say.
constexpr uint64_t kDefaultDecodeBudget = uint64_t{256} << 20;

struct DecodePlan {
  unsigned threads = 1;
  uint64_t budget = 0;  // bytes the decoding threads may hold between them
};

// The budget is a quarter of the machine's memory, and at most half of
// the address space left; the threads are the cores (or the forced count),
// at most kMaxDecodeThreads and as many as the budget holds at `perThread`
// bytes each (0: what one thread holds is not known), together with
// `heldBeyond` more of that size held outside the threads, at least one.
DecodePlan PlanDecoding(const DecodeMachine& machine, uint64_t perThread, unsigned heldBeyond = 0);

// A forced thread count as written ("1" to "16"); 0 for anything else.
unsigned ParseThreadCount(const std::string& text);

// The environment variable that forces the thread count, for measuring.
constexpr const char* kDecodeThreadsVariable = "KX_DECODE_THREADS";

}  // namespace kx
