// Properties that are never translated: a class and a property name, holding
// for that class and every class derived from it.
#pragma once

#include <string>
#include <vector>

#include "framework/component.h"

namespace kx {

class TIgnoreRules {
 public:
  void Add(const std::string& className, const std::string& propertyName);
  bool Matches(const TComponent& component, const std::string& propertyName) const;

 private:
  struct Rule {
    std::string className;
    std::string propertyName;
  };
  std::vector<Rule> rules_;
};

}  // namespace kx
