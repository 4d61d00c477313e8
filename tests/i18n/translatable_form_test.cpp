/*
 * Checks that a form built from a text description comes out translated, and that the properties
 * holding identifiers keep their text. TfmTranslated supplies the description. When it is given a
 * domain, it overrides Initialize to create itself in that domain. The suite registers the form
 * rules on the process-wide service before any form is made. EffectiveDomain is checked separately
 * as the rule that turns an empty text domain into the program's file name.
 */
#include <gtest/gtest.h>

#include "framework/graphic_controls.h"
#include "framework/std_controls.h"
#include "i18n/text_domain.h"
#include "i18n/translatable_form.h"

namespace kx {
namespace {

// The description mixes texts the catalogues translate with texts that must stay as written:
// btnInstall's HelpKeyword, edtIme's ImeName and the component names.
const char* const kDescription = R"(object fmTranslated: TfmTranslated
  Caption = 'Install'
  OnRetranslate = Retranslated
  object btnInstall: TButton
    Caption = 'Cancel'
    HelpKeyword = 'install.help'
    Hint = 'Close the installer'
  end
  object lblText: TLabel
    Caption = 'Close the installer'
  end
  object cbxLines: TComboBox
    Items.Strings = (
      'First line'
      'Second line'
      'Third line')
  end
  object edtIme: TEdit
    ImeName = 'Italian IME'
    Text = 'Yes'
  end
end)";

class TfmTranslated : public TTForm {
  KX_CLASS(TfmTranslated, TTForm)
 public:
  explicit TfmTranslated(TComponent* owner, std::string domain = "")
      : TTForm(owner), forcedDomain_(std::move(domain)) {
    // Registers the method under the name that the description's OnRetranslate line refers to, so
    // that loading can resolve the reference.
    Handler("Retranslated", &TfmTranslated::Retranslated);
  }
  void Retranslated(TComponent*) {}
  void Initialize() override {
    // With no forced domain the base class chooses the domain; otherwise the form is created in
    // the given one.
    if (forcedDomain_.empty()) return TTForm::Initialize();
    CreateWithDomain(forcedDomain_);
  }
  template <class C>
  C* Get(const char* name) { return dynamic_cast<C*>(FindComponent(name)); }

 protected:
  std::string DescriptionText() override { return kDescription; }

 private:
  std::string forcedDomain_;
};

class TranslatableFormTest : public ::testing::Test {
 protected:
  // Runs once before any test of the suite, so the rules that keep Name and the other identifier
  // properties untranslated hold for every form made here.
  static void SetUpTestSuite() { RegisterFormTranslationRules(TranslationService()); }
};

TEST_F(TranslatableFormTest, ProgramNamedInstallTranslatesInDomainInstall) {
  auto form = MakeForm<TfmTranslated>(nullptr);
  EXPECT_EQ(form->Domain(), "install");
  EXPECT_EQ(form->Caption(), "Installa");
  auto* button = form->Get<TButton>("btnInstall");
  ASSERT_NE(button, nullptr);  // the Name was not translated
  EXPECT_EQ(button->Caption(), "Annulla");
  EXPECT_EQ(button->HelpKeyword(), "install.help");
  EXPECT_EQ(button->Hint(), "Chiudi l'installazione");
  EXPECT_EQ(form->Get<TLabel>("lblText")->Caption(), "Chiudi l'installazione");
  // Only the lines that have a catalogue entry in this domain change; Second line has none and
  // stays.
  EXPECT_EQ(form->Get<TComboBox>("cbxLines")->Items(),
            (std::vector<std::string>{"Prima riga", "Second line", "Terza riga"}));
  EXPECT_EQ(form->Get<TEdit>("edtIme")->Text(), "S\xEC");
  EXPECT_EQ(form->TranslatedLanguage(), "it");
}

TEST_F(TranslatableFormTest, AnotherDomainGivesItsOwnTranslations) {
  auto form = MakeForm<TfmTranslated>(nullptr, "kx");
  EXPECT_EQ(form->Domain(), "kx");
  EXPECT_EQ(form->Caption(), "Avvia");
  EXPECT_EQ(form->Get<TButton>("btnInstall")->Caption(), "Esci");
}

TEST_F(TranslatableFormTest, WithoutACatalogueTheDescriptionsTextsStay) {
  auto form = MakeForm<TfmTranslated>(nullptr, "nocatalogue");
  EXPECT_EQ(form->Caption(), "Install");
  EXPECT_EQ(form->Get<TButton>("btnInstall")->Caption(), "Cancel");
  EXPECT_EQ(form->Get<TComboBox>("cbxLines")->Items()[0], "First line");
}

TEST_F(TranslatableFormTest, RetranslateHandlerFromTheDescriptionDoesNotSurvive) {
  auto form = MakeForm<TfmTranslated>(nullptr);
  EXPECT_FALSE(form->OnRetranslate);
  int calls = 0;
  // The handler throws on purpose, to show that Retranslate keeps the exception from reaching the
  // caller.
  form->OnRetranslate = [&](TComponent*) {
    ++calls;
    throw Error("swallowed");
  };
  EXPECT_NO_THROW(form->Retranslate());  // same language: texts unchanged, handler fired
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(form->Caption(), "Installa");
}

TEST(EffectiveDomainTest, EmptyTextDomainMeansTheProgramsFileName) {
  // Each row holds a text domain, a program path and the expected domain. A non-empty domain wins
  // as it is. Otherwise the file name is used without its directory or extension, whatever the
  // extension's case, and the dot in the directory x.y is not taken for an extension.
  const std::tuple<const char*, const char*, const char*> rows[] = {
      {"", "C:\\Program Files\\KX\\install.exe", "install"},
      {"", "C:\\x\\KX6Setup.EXE", "KX6Setup"},
      {"", "C:\\x.y\\noext", "noext"},
      {"kx", "C:\\x\\install.exe", "kx"},
  };
  for (const auto& [domain, path, expected] : rows) EXPECT_EQ(EffectiveDomain(domain, path), expected);
}

}  // namespace
}  // namespace kx
