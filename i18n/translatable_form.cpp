/*
 * Base form that builds itself from its description and then translates its texts in a domain
 * taken from the build settings, or else from the program's file name. Retranslate repeats the
 * translation later.
 */
#include "i18n/translatable_form.h"

#include <windows.h>

#include "i18n/build_settings.h"
#include "i18n/text_domain.h"
#include "i18n/translation_platform.h"

namespace kx {

TTForm::TTForm(TComponent* owner) : TForm(owner) {}

void TTForm::Initialize() {
  CreateWithDomain(EffectiveDomain(std::string(TextDomain), ProgramFile()));
}

void TTForm::CreateWithDomain(const std::string& domain) {
  FDomain = domain;
  TForm::Initialize();
  // Set only here, after the form is built, so Retranslate requires Initialize to have run first.
  FTranslator = &TranslationService();
  FTranslator->TranslateComponent(*this, FDomain);
  OnRetranslate = nullptr;  // a handler named in the description does not survive
}

void TTForm::Retranslate() {
  FTranslator->RetranslateComponent(*this);
  if (!OnRetranslate) return;
  try {
    OnRetranslate(this);
  } catch (const std::exception&) {
  }
}

bool TTForm::SetProperty(const std::string& name, const TPropValue& v, TForm& root) {
  // The handler is looked up by name on the root form; returning true marks the property as
  // handled here.
  if (name == "OnRetranslate") OnRetranslate = root.NotifyHandler(IdentValue(v, name));
  else return TForm::SetProperty(name, v, root);
  return true;
}

}  // namespace kx
