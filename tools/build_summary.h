// The builder's closing line: packs, sizes and ratio.
#pragma once

#include <string>

#include "tools/installer_writer.h"

namespace kx::tools {

// "wrote OUT: N packs, IN bytes packed into DATA bytes (ratio R), installer SIZE bytes"
std::string SummaryLine(const std::string& output, const BuildSummary& summary);

}  // namespace kx::tools
