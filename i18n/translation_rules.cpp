/*
 * Keeps ignored class/property pairs; Add drops exact duplicates, and Matches scans linearly, also
 * matching classes derived from a rule's class.
 */
#include "i18n/translation_rules.h"

namespace kx {

void TIgnoreRules::Add(const std::string& className, const std::string& propertyName) {
  for (const Rule& r : rules_)
    if (r.className == className && r.propertyName == propertyName) return;
  rules_.push_back({className, propertyName});
}

bool TIgnoreRules::Matches(const TComponent& component, const std::string& propertyName) const {
  for (const Rule& r : rules_)
    if (r.propertyName == propertyName && component.InheritsFrom(r.className)) return true;
  return false;
}

}  // namespace kx
