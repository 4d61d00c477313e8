/*
 * Builds the LANGUAGE search list and sets the environment overrides that a language scope holds.
 */
#include "i18n/translation_language.h"

namespace kx {

std::string LanguageSearchList(const std::string& language) {
  // Codes of two letters or fewer go as they are, so "it" stays "it".
  if (language.size() <= 2) return language;
  return language + ":" + language.substr(0, 2);
}

static const std::string& Checked(const std::string& language) {
  if (language.empty()) throw UsageError("TLanguageScope: no language");
  return language;
}

// localeAll_ is the first member built, so an empty language throws before any variable changes.
TLanguageScope::TLanguageScope(const std::string& language)
    : localeAll_("LC_ALL", Checked(language)),
      languageList_("LANGUAGE", LanguageSearchList(language)) {}

}  // namespace kx
