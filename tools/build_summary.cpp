/*
 * Builds the builder's closing line from a BuildSummary.
 */
#include "tools/build_summary.h"

#include <cstdio>

#include "tools/tool_support.h"

namespace kx::tools {

std::string SummaryLine(const std::string& output, const BuildSummary& s) {
  char ratio[32];
  // The ratio is packed data over input bytes, to three places; with no input it reads 1.000
  // rather than dividing by zero.
  std::snprintf(ratio, sizeof ratio, "%.3f",
                s.packedBytes ? static_cast<double>(s.packDataBytes) / s.packedBytes : 1.0);
  return "wrote " + output + ": " + Counted(s.packs, "pack") + ", " +
         std::to_string(s.packedBytes) + " bytes packed into " + std::to_string(s.packDataBytes) +
         " bytes (ratio " + ratio + "), installer " + std::to_string(s.installerBytes) + " bytes";
}

}  // namespace kx::tools
