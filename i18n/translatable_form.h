// The base of the program's forms: built from its description, then its
// texts translated through the translation service in the form's domain.
#pragma once

#include <string>

#include "framework/form.h"
#include "i18n/translation_service.h"

namespace kx {

class TTForm : public TForm {
  KX_CLASS(TTForm, TForm)
 public:
  explicit TTForm(TComponent* owner);

  // The framework's construction step: chooses the domain, then builds and
  // translates the form through CreateWithDomain.
  void Initialize() override;
  // Builds the form from its description and translates it in `domain`.
  virtual void CreateWithDomain(const std::string& domain);
  // Translates again after a change of language, then fires OnRetranslate;
  // an error raised by the handler is swallowed.
  void Retranslate();

  const std::string& Domain() const { return FDomain; }
  TNotifyEvent OnRetranslate;

  bool SetProperty(const std::string& name, const TPropValue& value, TForm& root) override;

 protected:
  std::string FDomain;
  TTranslationService* FTranslator = nullptr;
};

}  // namespace kx
