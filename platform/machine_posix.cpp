#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "platform/machine.h"

namespace kx {

namespace {

// The address space in use now, from /proc; 0 when it cannot be read.
uint64_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  uint64_t pages = 0;
  statm >> pages;
  return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

MachineFacts ReadMachine() {
  MachineFacts facts;
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
    facts.cores = static_cast<unsigned>(CPU_COUNT(&set));
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  if (pages > 0 && page > 0) facts.physicalBytes = static_cast<uint64_t>(pages) * static_cast<uint64_t>(page);
  // An address-space limit, where one is set, stands in for a 32-bit
  // process's small space; none leaves the space unknown.
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const uint64_t cap = static_cast<uint64_t>(limit.rlim_cur), used = AddressSpaceInUse();
    facts.addressSpaceFree = cap > used ? cap - used : 1;
  }
  return facts;
}

}  // namespace kx
