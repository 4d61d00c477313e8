/*
 * Unset variables and empty ones both come back as an empty string.
 */
#include <cstdlib>

#include "platform/environment.h"

namespace kx {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace kx
