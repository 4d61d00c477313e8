// The program starts the skin engine before any window; so do the UI tests.
#include <gtest/gtest.h>

#include "skin/skin_assign.h"

namespace {

class SkinEngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { kx::StartSkinEngine(); }
  void TearDown() override { kx::StopSkinEngine(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new SkinEngineEnvironment);

}  // namespace
