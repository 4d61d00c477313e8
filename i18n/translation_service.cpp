/*
 * Builds the process's translation service and sends every lookup through LookupAll. Components go
 * through TranslateTree with a lookup in one domain, string-table texts go through the
 * resource-domain list, and single texts go through Translate. The constructor binds and sets the
 * default domain and registers the base ignore rules. LookupAll binds each named domain, holds a
 * TLanguageScope on the service's language for the batch, and keeps a text unchanged when no
 * domain translates it. TranslationService builds the shared instance on its first call and adds
 * the program-file domain to its resource domains once.
 */
#include "i18n/translation_service.h"

#include "i18n/build_settings.h"
#include "i18n/text_domain.h"
#include "i18n/translation_intl.h"
#include "i18n/translation_language.h"
#include "i18n/translation_memory.h"
#include "i18n/translation_platform.h"
#include "i18n/translation_walk.h"

namespace kx {

static std::string CatalogueDirectoryOf(std::string programDirectory) {
  // The separator is appended only when missing, so "/opt/app" and "/opt/app/" both give
  // "/opt/app/locale"; an empty directory gives the relative "locale".
  if (!programDirectory.empty() && programDirectory.back() != PathSeparator())
    programDirectory += PathSeparator();
  return programDirectory + "locale";
}

TTranslationService::TTranslationService(const std::string& programDirectory,
                                         const std::string& language,
                                         const std::string& textDomain)
    : language_(language),
      catalogueDirectory_(CatalogueDirectoryOf(programDirectory)),
      defaultDomain_(textDomain),
      resourceDomains_{textDomain} {
  intl::BindDomain(defaultDomain_, catalogueDirectory_);
  intl::SetDefaultDomain(defaultDomain_);
  GlobalIgnoreClassProperty("TComponent", "Name");
  GlobalIgnoreClassProperty("TCollection", "PropName");
}

void TTranslationService::GlobalIgnoreClassProperty(const std::string& className,
                                                    const std::string& propertyName) {
  ignoreRules_.Add(className, propertyName);
}

void TTranslationService::TranslateComponent(TComponent& component, const std::string& domain) {
  const std::string& recorded = component.TranslatedLanguage();
  // An empty record means never translated. Translating again into the same language is allowed
  // and reapplies the tree; only a different recorded language is refused.
  if (!recorded.empty() && recorded != language_)
    throw UsageError("TranslateComponent: " + component.Name() + " is already in \"" +
                           recorded + "\"; use RetranslateComponent");
  Apply(component, domain);
}

void TTranslationService::RetranslateComponent(TComponent& component) {
  const TTranslationMemory* memory = TTranslationMemory::Find(component);
  if (component.TranslatedLanguage().empty() || !memory)
    throw UsageError("RetranslateComponent: " + component.Name() +
                           " was never translated");
  // Already in the current language: nothing is walked and the memory stays as it is.
  if (component.TranslatedLanguage() == language_) return;
  const std::string domain = memory->Domain();  // Apply rewrites the memory
  Apply(component, domain);
}

void TTranslationService::Apply(TComponent& component, const std::string& domain) {
  TranslateTree(component, domain, ignoreRules_,
                [&](const std::vector<std::string>& texts) { return LookupAll({domain}, texts); });
  // The language is recorded only after the walk, so a walk that throws leaves the earlier record
  // in place.
  component.SetTranslatedLanguage(language_);
}

void TTranslationService::AddDomainForResourceString(const std::string& domain) {
  // Duplicates are skipped, so the order of first addition decides which domain's translation
  // wins.
  for (const std::string& d : resourceDomains_)
    if (d == domain) return;
  resourceDomains_.push_back(domain);
}

std::string TTranslationService::TranslateResourceString(const std::string& text) {
  // A one-text batch; front() always has an element because LookupAll returns one result per input
  // text.
  return LookupAll(resourceDomains_, {text}).front();
}

#ifdef _WIN32
std::string TTranslationService::LoadResString(unsigned id) {
  return TranslateResourceString(LoadStringTableText(id));
}
#endif

std::string TTranslationService::Translate(const std::string& domain, const std::string& text) {
  return LookupAll({domain}, {text}).front();
}

// Only these texts go to libintl: looking up "" yields the catalogue's
// header, and a text with a NUL would be looked up cut short.
static bool IsLookedUp(const std::string& text) {
  return !text.empty() && text.find('\0') == std::string::npos;
}

std::vector<std::string> TTranslationService::LookupAll(const std::vector<std::string>& domains,
                                                        const std::vector<std::string>& texts) {
  // Starting from a copy means every skipped or untranslated text comes back as itself, and the
  // output has exactly one entry per text.
  std::vector<std::string> out(texts);
  std::vector<std::string> named;  // no catalogue can belong to an unnamed domain
  for (const std::string& d : domains)
    if (!d.empty()) named.push_back(d);
  // With no language or no named domain, the texts return untouched and nothing is bound.
  if (language_.empty() || named.empty()) return out;

  // The constructor binds only the default domain, so each named domain is bound here before any
  // lookup in it.
  for (const std::string& d : named) intl::BindDomain(d, catalogueDirectory_);
  TLanguageScope scope(language_);
  intl::ForgetLookups();
  for (size_t i = 0; i < texts.size(); ++i) {
    if (!IsLookedUp(texts[i])) continue;
    for (const std::string& d : named) {
      std::string t = intl::Lookup(d, texts[i]);
      // A result equal to the text counts as no translation, and the next domain is tried. With
      // domains {app, rtl} where only rtl translates "Cancel", rtl's text is used.
      if (t == texts[i]) continue;
      out[i] = std::move(t);
      break;
    }
  }
  return out;
}

TTranslationService& TranslationService() {
  // A function-local static, built on the first call only, from the program's directory and the
  // build's language and text domain.
  static TTranslationService service(ProgramDirectory(), std::string(LanguageCode),
                                     std::string(TextDomain));
  // The string table follows the catalogue of the forms: with no text domain
  // of the build, the one named after the program file. Otherwise no
  // catalogue could ever reach the message box's button captions.
  static const bool programDomain = [] {
    // Because AddDomainForResourceString skips duplicates, an effective domain equal to TextDomain
    // adds nothing.
    service.AddDomainForResourceString(EffectiveDomain(std::string(TextDomain), ProgramFile()));
    return true;
  }();
  (void)programDomain;
  return service;
}

void RegisterFormTranslationRules(TTranslationService& service) {
  // These join the rules the constructor registered; Add ignores a pair already present, so a
  // repeated call changes nothing.
  service.GlobalIgnoreClassProperty("TAction", "Category");
  service.GlobalIgnoreClassProperty("TControl", "HelpKeyword");
  service.GlobalIgnoreClassProperty("TWinControl", "ImeName");
}

}  // namespace kx
