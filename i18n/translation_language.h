// Makes GNU gettext look texts up in one given language, whatever the
// environment or the operating system's locale says.
//
// libintl takes the language of every lookup from, in this order: LANGUAGE
// (a colon-separated list), unless the locale it found next is "C"; LC_ALL,
// LC_MESSAGES, LANG; on Windows finally the thread locale and the user's UI
// languages. Setting both LC_ALL and LANGUAGE to the language decides every
// lookup; on glibc the messages locale must leave "C" as well. All of it holds
// only for the lifetime of a scope, so no child process and no later getenv
// sees it.
#pragma once

#include <string>

#include "i18n/translation_platform.h"
#include "platform/error.h"

namespace kx {

// The LANGUAGE value for `language`: the code itself, then its first two
// letters when it is longer ("it_IT" -> "it_IT:it"), the catalogue layout's
// fallback.
std::string LanguageSearchList(const std::string& language);

class TLanguageScope {
 public:
  // `language` must not be empty: an empty LC_ALL would hand the choice back
  // to the environment.
  explicit TLanguageScope(const std::string& language);

 private:
  TEnvironmentOverride localeAll_;
  TEnvironmentOverride languageList_;
  TMessagesLocaleOverride messagesLocale_;
};

}  // namespace kx
