// The text domain in effect for the program's own texts.
#pragma once

#include <string>

namespace kx {

// `textDomain`, or when that is empty the program file's name without its
// directory and extension ("C:\x\install.exe" gives "install").
std::string EffectiveDomain(const std::string& textDomain, const std::string& programPath);

}  // namespace kx
