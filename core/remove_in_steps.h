// Removing a consumed pack file without a long pause.
//
// The system frees a file of hundreds of megabytes in one go, and the thread
// waits for it: under Wine up to a quarter of a second for a 550 MB tar.
// Cut from its end in steps first, the same work comes in pieces, with the
// caller's progress told between them so that its rounds of messages go on.
#pragma once

#include <string>

#include "archive/progress.h"

namespace kx {

// Removes the file; with `progress`, cuts it down in steps first, telling
// `progress` after each that its step is (still) done. False when the file
// could not be removed.
bool RemoveFileInSteps(const std::string& path, TProgress* progress);

}  // namespace kx
