// The screen resolution a run at another dpi asks for (tests/ui/at_dpi.sh
// sets KX_EXPECT_PPI), or 0 when the run takes the prefix's own.
#pragma once

#include <cstdlib>

namespace kx::test {

inline int ExpectedPixelsPerInch() {
  const char* value = std::getenv("KX_EXPECT_PPI");
  return value ? std::atoi(value) : 0;
}

}  // namespace kx::test
