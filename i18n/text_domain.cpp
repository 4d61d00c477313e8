/*
 * Picks the gettext domain: the configured one, or else the program file's last path component up
 * to its last dot.
 */
#include "i18n/text_domain.h"

namespace kx {

std::string EffectiveDomain(const std::string& textDomain, const std::string& programPath) {
  if (!textDomain.empty()) return textDomain;
  const size_t slash = programPath.find_last_of("\\/");
  std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
  // A name with no dot stays whole, and "a.b.exe" gives "a.b".
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace kx
