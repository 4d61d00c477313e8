// What the machine offers a program that would spread work over threads:
// its cores and its memory, as this process sees them.
#pragma once

#include <cstdint>

#include "platform/environment.h"  // EnvironmentValue, for a setting that overrides the facts

namespace kx {

struct MachineFacts {
  unsigned cores = 1;             // the processors this process may run on
  uint64_t physicalBytes = 0;     // the machine's memory; 0 when unknown
  uint64_t addressSpaceFree = 0;  // what is left of this process's address
                                  // space (a 32-bit process has 2 or 4 GiB in
                                  // all); 0 when unknown
};

MachineFacts ReadMachine();

}  // namespace kx
