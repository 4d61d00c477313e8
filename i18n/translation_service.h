// The process's GNU gettext translation service: the language, the catalogue
// directory and the properties that are never translated, for the forms'
// component trees and for the texts of the program's string table.
//
// Catalogues: <program directory>locale\<language>\LC_MESSAGES\<domain>.mo,
// with the first two letters of the language tried when the full code has
// none. Every domain, a form's included, is looked for there. Missing
// directories or files are no error: the texts stay as they are.
#pragma once

#include <string>
#include <vector>

#include "framework/component.h"
#include "i18n/translation_rules.h"
#include "platform/error.h"

namespace kx {

class TTranslationService {
 public:
  // The service of a program whose file lies in `programDirectory` (with or
  // without the final separator). `language` is used as given, never taken
  // from the environment; an empty one translates nothing. `textDomain` is
  // the default domain and the one resource-string domain to begin with.
  TTranslationService(const std::string& programDirectory, const std::string& language,
                      const std::string& textDomain);

  const std::string& Language() const { return language_; }
  const std::string& CatalogueDirectory() const { return catalogueDirectory_; }
  const std::string& DefaultDomain() const { return defaultDomain_; }

  // `propertyName` of `className` and of every class derived from it is
  // never read or changed by a component translation.
  void GlobalIgnoreClassProperty(const std::string& className, const std::string& propertyName);

  // Translates every text property of `component` and of every component it
  // owns into the current language in `domain`, and records the language.
  // Throws UsageError when the component was translated into another
  // language before: that is RetranslateComponent's work.
  void TranslateComponent(TComponent& component, const std::string& domain);
  // Translates `component` again, in the domain of its last translation, when
  // the current language differs from the one it records. Throws
  // UsageError when it was never translated.
  void RetranslateComponent(TComponent& component);

  // String-table texts are translated in these domains, the first that has
  // a translation winning; the list starts with the default domain.
  void AddDomainForResourceString(const std::string& domain);
  const std::vector<std::string>& ResourceStringDomains() const { return resourceDomains_; }
  std::string TranslateResourceString(const std::string& text);
#ifdef _WIN32
  // The string-table entry `id` of the program, translated; empty when the
  // table has no such entry.
  std::string LoadResString(unsigned id);
#endif

  // One text in one domain: its translation, or the text itself.
  std::string Translate(const std::string& domain, const std::string& text);

 private:
  void Apply(TComponent& component, const std::string& domain);
  // For each text, the translation in the first of `domains` that has one.
  std::vector<std::string> LookupAll(const std::vector<std::string>& domains,
                                     const std::vector<std::string>& texts);

  std::string language_;
  std::string catalogueDirectory_;
  std::string defaultDomain_;
  std::vector<std::string> resourceDomains_;
  TIgnoreRules ignoreRules_;
};

// The process's service, made on first use with the build's `LanguageCode`
// and `TextDomain` and the directory of the program file; it lives until the
// process ends. Start-up calls it before any form exists.
TTranslationService& TranslationService();

// The rules of the translatable form base (TAction.Category,
// TControl.HelpKeyword, TWinControl.ImeName); start-up registers them once,
// after the service exists.
void RegisterFormTranslationRules(TTranslationService& service);

}  // namespace kx
