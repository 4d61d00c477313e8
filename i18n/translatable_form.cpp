#include "i18n/translatable_form.h"

#include <windows.h>

#include "i18n/build_settings.h"
#include "i18n/translation_platform.h"

namespace kx {

std::string FormDomain(const std::string& textDomain, const std::string& programPath) {
  if (!textDomain.empty()) return textDomain;
  const size_t slash = programPath.find_last_of("\\/");
  std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

TTForm::TTForm(TComponent* owner) : TForm(owner) {}

void TTForm::Initialize() {
  CreateWithDomain(FormDomain(std::string(TextDomain), ProgramFile()));
}

void TTForm::CreateWithDomain(const std::string& domain) {
  FDomain = domain;
  TForm::Initialize();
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
  if (name == "OnRetranslate") OnRetranslate = root.NotifyHandler(IdentValue(v, name));
  else return TForm::SetProperty(name, v, root);
  return true;
}

}  // namespace kx
