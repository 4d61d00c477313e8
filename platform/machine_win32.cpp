#include <windows.h>

#include "platform/machine.h"

namespace kx {

namespace {

unsigned CountBits(DWORD_PTR mask) {
  unsigned n = 0;
  for (; mask; mask &= mask - 1) ++n;
  return n;
}

}  // namespace

MachineFacts ReadMachine() {
  MachineFacts facts;
  // The affinity mask, not the machine's count: "start /affinity" and job
  // objects narrow what a process may use.
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process)
    facts.cores = CountBits(process);
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  if (GlobalMemoryStatusEx(&status)) {
    facts.physicalBytes = status.ullTotalPhys;
    facts.addressSpaceFree = status.ullAvailVirtual;
  }
  return facts;
}

}  // namespace kx
