/*
 * Keeps the ownership tree. A component adds itself to its owner's list when it is built and
 * removes itself when destroyed, after deleting everything it owns, newest first.
 */
#include "framework/component.h"

#include <algorithm>
#include <cstring>

namespace kx {

bool TClassInfo::InheritsFrom(const std::string& className) const {
  // Walks from this class up to the root, comparing names exactly.
  for (const TClassInfo* c = this; c; c = c->parent)
    if (className == c->name) return true;
  return false;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->Insert(this);
}

TComponent::~TComponent() {
  // Owned components go first, newest first, as they were built on each other.
  while (!components_.empty()) delete components_.back();
  if (owner_) owner_->Remove(this);
}

void TComponent::Remove(TComponent* child) {
  components_.erase(std::remove(components_.begin(), components_.end(), child), components_.end());
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* c : components_)
    if (c->Name() == name) return c;
  return nullptr;
}

void TComponent::GetTextProperties(std::vector<TTextProperty>& out) {
  out.push_back({"Name", [this] { return name_; }, [this](const std::string& v) { name_ = v; }});
}

}  // namespace kx
