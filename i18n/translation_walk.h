// Applies translations to a component tree: the component and every
// component it owns, at any depth, each with every text property it offers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/component.h"
#include "i18n/translation_rules.h"

namespace kx {

// Translates many texts at once; one result per text, in order, the text
// itself where there is no translation.
using TBatchLookup = std::function<std::vector<std::string>(const std::vector<std::string>&)>;

// Reads every text property the rules do not ignore, looks the texts up in
// one batch, then sets those whose translation differs. Properties are set
// only after the batch, so setters run outside the lookups' environment.
// The root's translation memory keeps the originals and `domain`.
void TranslateTree(TComponent& root, const std::string& domain, const TIgnoreRules& rules,
                   const TBatchLookup& lookup);

}  // namespace kx
