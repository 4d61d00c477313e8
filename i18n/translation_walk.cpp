/*
 * Collects the text properties of a component tree depth-first, each keyed by component, property
 * name and occurrence, skipping those the ignore rules match. It then passes their source texts to
 * the lookup in one batch and writes back only values that changed. The root's translation memory
 * maps each key and current text to its source, and records the source and its result after the
 * lookup.
 */
#include "i18n/translation_walk.h"

#include <map>

#include "i18n/translation_memory.h"

namespace kx {
namespace {

struct FoundText {
  TTextKey key;
  TTextProperty property;
};

void Collect(TComponent& component, const TIgnoreRules& rules, std::vector<FoundText>& out) {
  // A translation memory component is skipped along with everything it owns, since the return
  // comes before the recursion.
  if (&component.ClassType() == &TTranslationMemory::StaticClass()) return;
  std::vector<TTextProperty> properties;
  component.GetTextProperties(properties);
  std::map<std::string, int> seen;  // occurrences per name: string-list lines
  for (TTextProperty& p : properties) {
    // The count is taken before the ignore check, so occurrence numbers do not shift when a rule
    // skips a property; the second "Lines" entry is occurrence 1.
    const int occurrence = seen[p.name]++;
    if (rules.Matches(component, p.name)) continue;
    TTextKey key{&component, p.name, occurrence};
    out.push_back({std::move(key), std::move(p)});
  }
  for (TComponent* owned : component.Components()) Collect(*owned, rules, out);
}

}  // namespace

void TranslateTree(TComponent& root, const std::string& domain, const TIgnoreRules& rules,
                   const TBatchLookup& lookup) {
  std::vector<FoundText> found;
  Collect(root, rules, found);

  TTranslationMemory& memory = TTranslationMemory::Of(root);
  memory.SetDomain(domain);
  std::vector<std::string> current, sources;
  for (const FoundText& f : found) {
    current.push_back(f.property.get());
    sources.push_back(memory.SourceOf(f.key, current.back()));
  }

  // The lookup must return one result per source, in order, because results are indexed alongside
  // found.
  const std::vector<std::string> translated = lookup(sources);
  for (size_t i = 0; i < found.size(); ++i) {
    if (translated[i] != current[i]) found[i].property.set(translated[i]);
    memory.Remember(found[i].key, sources[i], translated[i]);
  }
}

}  // namespace kx
