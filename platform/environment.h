// The process's environment variables, as UTF-8.
#pragma once

#include <string>

namespace kx {

// The value of environment variable `name`, of any length; empty when it is
// not set.
std::string EnvironmentValue(const char* name);

}  // namespace kx
