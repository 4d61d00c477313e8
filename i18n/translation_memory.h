// What the translation of a component tree changed, kept by the tree's root
// so that a translation into another language starts again from the texts
// of the form description, not from the earlier translations.
//
// It is an owned component of the root, so it lives and dies with the tree;
// the translation walk skips it.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "framework/component.h"

namespace kx {

// One text property of one component: string lists offer one property per
// line under one name, told apart by their occurrence.
struct TTextKey {
  const TComponent* component;  // compared only, never followed
  std::string property;
  int occurrence;
  bool operator<(const TTextKey& o) const {
    return std::tie(component, property, occurrence) <
           std::tie(o.component, o.property, o.occurrence);
  }
};

class TTranslationMemory : public TComponent {
  KX_CLASS(TTranslationMemory, TComponent)

 public:
  // The memory of `root`, made when it has none yet.
  static TTranslationMemory& Of(TComponent& root);
  static TTranslationMemory* Find(const TComponent& root);

  // The domain the tree was last translated in.
  const std::string& Domain() const { return domain_; }
  void SetDomain(const std::string& domain) { domain_ = domain; }

  // The text to look up for a property that now reads `current`: its
  // original when `current` is still the translation set here, else
  // `current` (the program has written a new text since).
  std::string SourceOf(const TTextKey& key, const std::string& current) const;
  // Records that `key` was set from `source` to `text`.
  void Remember(const TTextKey& key, const std::string& source, const std::string& text);

 private:
  explicit TTranslationMemory(TComponent* owner) : TComponent(owner) {}

  struct Change {
    std::string source;
    std::string text;
  };
  std::string domain_;
  std::map<TTextKey, Change> changes_;
};

}  // namespace kx
