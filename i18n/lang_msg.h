// Message lookup: the text of a `G_Lang_` key in the build language.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "i18n/build_settings.h"
#include "i18n/lang_catalogue.h"
#include "i18n/lang_keys.h"

namespace kx {

// Stands in the texts where the product's display name belongs.
inline constexpr std::string_view kProductPlaceholder = "-##########-";

struct LangSettings {
  std::string_view languageCode;
  std::string_view productName;
  std::string_view productDisplayName;
};

// This program's build. Made at each call: the language is a value of
// another file (build_settings.h), never a constant here.
inline LangSettings BuildLangSettings() {
  return LangSettings{LanguageCode, ProductName, ProductDisplayName};
}

// "de", "fr" and "it" exactly (case-sensitive); anything else is English.
Language SelectLanguage(std::string_view languageCode);

// Every `kProductPlaceholder` in `text` becomes `displayName`, left to right;
// the scan resumes after each inserted name, so it is never matched again.
std::string ReplaceProductPlaceholder(std::string_view text, std::string_view displayName);

// `text` with each field "%1" ... "%9" replaced by the value in its place
// (values[0] for "%1"), in one pass: a value that holds a field mark itself
// (a folder named "50%2") stays as it is. A field without a value stays too.
std::string FillFields(std::string_view text, std::initializer_list<std::string_view> values);

// The text of `key` in the selected language, empty when that language's list
// lacks the key. The placeholder is replaced unless `productName` is the
// placeholder itself (a build without a product name keeps it visible).
std::string GetLangMsg(std::string_view key, const LangSettings& settings = BuildLangSettings());

}  // namespace kx
