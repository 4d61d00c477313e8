/*
 * Finds or creates the root's memory component, and records for each text key the original text
 * and the translation written over it.
 */
#include "i18n/translation_memory.h"

namespace kx {

TTranslationMemory* TTranslationMemory::Find(const TComponent& root) {
  for (TComponent* c : root.Components())
    if (&c->ClassType() == &StaticClass()) return static_cast<TTranslationMemory*>(c);
  return nullptr;
}

TTranslationMemory& TTranslationMemory::Of(TComponent& root) {
  if (TTranslationMemory* found = Find(root)) return *found;
  return *new TTranslationMemory(&root);  // owned by root
}

std::string TTranslationMemory::SourceOf(const TTextKey& key, const std::string& current) const {
  const auto it = changes_.find(key);
  // Example: with source "Errore" stored under text "Error", a current "Error" gives "Errore",
  // while a current "Done" gives "Done".
  if (it != changes_.end() && it->second.text == current) return it->second.source;
  return current;
}

void TTranslationMemory::Remember(const TTextKey& key, const std::string& source,
                                  const std::string& text) {
  // A text translated back to its source leaves no entry, so the map holds only texts that
  // changed.
  if (source == text)
    changes_.erase(key);
  else
    changes_[key] = Change{source, text};
}

}  // namespace kx
