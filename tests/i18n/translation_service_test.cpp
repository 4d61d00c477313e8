/*
 * Checks the service's translation of component trees, its catalogue lookup and its retranslation.
 * Each case builds the shared setup form, translates it, and compares its flattened texts with the
 * untouched form's texts after applying one map of expected changes. The service has an ignore
 * rule for Name built in, and RegisterFormTranslationRules adds rules for the other identifier
 * properties. Retranslation always starts from the texts the first translation saw, in that
 * translation's domain. A second TranslateComponent in another language is refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "i18n/translation_platform.h"
#include "i18n/translation_service.h"
#include "platform/file_io.h"
#include "tests/i18n/translation_test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/test_support.h"

namespace kx::translation_test {
namespace {

using Changes = std::map<std::string, std::string>;

// The keys are "component.property", with list lines numbered. Keys missing from a map keep their
// original text.
const Changes kItalianInstall = {
    {"frmSetup.Caption", "Installa"},
    {"frmSetup.Hint", "Chiudi l'installazione"},
    {"btnInstall.Caption", "Installa"},
    {"btnInstall.Hint", "NOME-TRADOTTO"},  // the Name holds the same text and stays
    {"btnCancel.Caption", "Annulla"},
    {"btnCancel.Hint", "CATEGORIA-TRADOTTA"},
    {"lstSteps.Items[0]", "Prima riga"},
    {"lstSteps.Items[3]", "Terza riga"},
    {"actInstall.Caption", "S\xEC"},  // Windows-1252 bytes, unconverted
    {"actInstall.HelpKeyword", "AIUTO-TRADOTTO"},  // an action is no control
};

const Changes kItalianKx = {
    {"frmSetup.Caption", "Avvia"},    {"frmSetup.Hint", "Chiudi"},
    {"btnInstall.Caption", "Avvia"},  {"btnCancel.Caption", "Esci"},
    {"actInstall.Caption", "S\xEC (kx)"},
};

// Two adjacent literals keep the hex escape from swallowing the letters that follow it.
const Changes kGermanInstall = {
    {"frmSetup.Caption", "Installieren"},
    {"frmSetup.Hint", "Installation schlie\xDF" "en"},
    {"btnInstall.Caption", "Installieren"},
    {"btnCancel.Caption", "Abbrechen"},
};

const Changes kFrenchInstall = {
    {"frmSetup.Caption", "Installer"},
    {"btnInstall.Caption", "Installer"},
};

// The same construction the tests use, plus the form rules, without which Name, HelpKeyword and
// ImeName texts would be translated too.
TTranslationService MakeService(const std::string& programDir, const std::string& language,
                                const std::string& textDomain = "") {
  TTranslationService service(programDir, language, textDomain);
  RegisterFormTranslationRules(service);
  return service;
}

struct TreeCase {
  const char* name;
  bool withCatalogues;  // else a program directory without "locale"
  const char* language;
  const char* domain;
  Changes expected;
};

class TranslateComponentTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(TranslateComponentTest, TranslatesTheWholeTreeExceptIgnoredProperties) {
  const TreeCase& c = GetParam();
  // An empty scratch directory has no locale subdirectory, so every lookup fails.
  kx::test::ScratchDir bare;
  TTranslationService service(c.withCatalogues ? CataloguedProgramDir() : bare.path(),
                              c.language, "");
  RegisterFormTranslationRules(service);
  auto form = MakeSetupForm();

  service.TranslateComponent(*form, c.domain);

  EXPECT_EQ(Texts(*form), SetupFormTextsWith(c.expected));
  // The language is recorded even when no catalogue is found, as in the es and setup cases.
  EXPECT_EQ(form->TranslatedLanguage(), c.language);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, TranslateComponentTest,
    ::testing::Values(TreeCase{"ItalianInstall", true, "it", "install", kItalianInstall},
                      TreeCase{"ItalianKx", true, "it", "kx", kItalianKx},
                      TreeCase{"GermanInstall", true, "de", "install", kGermanInstall},
                      TreeCase{"FrenchLacksSomeTexts", true, "fr", "install", kFrenchInstall},
                      TreeCase{"TerritoryFallsBackToLanguage", true, "it_IT", "install",
                               kItalianInstall},
                      TreeCase{"NoCatalogueForDomain", true, "it", "setup", {}},
                      TreeCase{"NoCatalogueForLanguage", true, "es", "install", {}},
                      TreeCase{"NoLocaleDirectory", false, "it", "install", {}}),
    test::CaseName());

// The lookup behind every translation, one text at a time.
struct LanguageCase {
  const char* language;
  const char* install;  // what "Install" becomes in domain "install"
};

class CatalogueLayoutTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(CatalogueLayoutTest, FindsTheCatalogueOfTheLanguageOrOfItsFirstTwoLetters) {
  TTranslationService service(CataloguedProgramDir(), GetParam().language, "");
  EXPECT_EQ(service.Translate("install", "Install"), GetParam().install)
      << "language \"" << GetParam().language << "\"";
}

// A language with territory or encoding falls back to its first two letters, unless its own
// catalogue exists, as pt_BR's does. pt_PT has none and falls back to pt. A single letter, C and
// the empty code translate nothing.
INSTANTIATE_TEST_SUITE_P(
    Languages, CatalogueLayoutTest,
    ::testing::Values(LanguageCase{"it", "Installa"}, LanguageCase{"it_IT", "Installa"},
                      LanguageCase{"it_CH.UTF-8", "Installa"}, LanguageCase{"itx", "Installa"},
                      LanguageCase{"pt_BR", "Instalar (pt_BR)"},
                      LanguageCase{"pt_PT", "Instalar (pt)"}, LanguageCase{"pt", "Instalar (pt)"},
                      LanguageCase{"es", "Install"}, LanguageCase{"i", "Install"},
                      LanguageCase{"C", "Install"}, LanguageCase{"", "Install"}));

TEST(TranslationServiceTest, EmptyTextsAreNeverLookedUp) {
  TTranslationService service(CataloguedProgramDir(), "it", "install");
  EXPECT_EQ(service.Translate("install", ""), "");  // gettext("") is the header
  EXPECT_EQ(service.TranslateResourceString(""), "");
}

TEST(TranslationServiceTest, CatalogueDirectoryIsLocaleBesideTheProgram) {
  const char sep = PathSeparator();
  // One separator joins the directory and locale, whether the directory already ends in one or
  // not.
  EXPECT_EQ(TTranslationService(std::string("dir") + sep, "it", "").CatalogueDirectory(),
            std::string("dir") + sep + "locale");
  EXPECT_EQ(TTranslationService("dir", "it", "").CatalogueDirectory(),
            std::string("dir") + sep + "locale");
}

TEST(TranslationServiceTest, ProcessServiceUsesTheBuildSettings) {
  TTranslationService& service = TranslationService();
  EXPECT_EQ(&service, &TranslationService());
  // These values come from the build settings: Italian, and an empty text domain.
  EXPECT_EQ(service.Language(), "it");
  EXPECT_EQ(service.DefaultDomain(), "");
  // The string table also reads the catalogue named after the program file,
  // as the forms do while the build's text domain is empty.
  EXPECT_EQ(service.ResourceStringDomains(), (std::vector<std::string>{"", "i18n_translation_tests"}));
  EXPECT_EQ(service.CatalogueDirectory(), ProgramDirectory() + "locale");
}

TEST(TranslationServiceTest, ProgramDirectoryHoldsTheTestProgram) {
  const std::string dir = ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  // ProgramDirectory ends in a separator, so a file name can be appended directly.
  EXPECT_EQ(dir.back(), PathSeparator());
#ifdef _WIN32
  EXPECT_TRUE(FileExists(dir + "i18n_translation_tests.exe"));
#else
  EXPECT_TRUE(FileExists(dir + "i18n_translation_tests"));
#endif
}

// A control that logs every read and write of its texts.
class TProbe : public TWinControl {
  KX_CLASS(TProbe, TWinControl)

 public:
  using TWinControl::TWinControl;
  std::vector<std::string> log;
  // Wraps each property of the base list in a getter and a setter that log the property name
  // before they delegate. Each property is captured by value, because the inner vector dies when
  // this method returns.
  void GetTextProperties(std::vector<TTextProperty>& out) override {
    std::vector<TTextProperty> inner;
    TWinControl::GetTextProperties(inner);
    for (TTextProperty& p : inner)
      out.push_back({p.name,
                     [this, p] {
                       log.push_back("get " + p.name);
                       return p.get();
                     },
                     [this, p](const std::string& v) {
                       log.push_back("set " + p.name);
                       p.set(v);
                     }});
  }
};

TEST(IgnoreRulesTest, IgnoredPropertiesAreNeitherReadNorWritten) {
  TTranslationService service = MakeService(CataloguedProgramDir(), "it");
  TProbe probe(nullptr);
  probe.SetName("btnInstall");
  probe.Caption = "Install";
  probe.HelpKeyword = "install.help";
  probe.ImeName = "Italian IME";

  service.TranslateComponent(probe, "install");

  // Name, HelpKeyword and ImeName are neither read nor written. Hint is read, but it is empty, so
  // nothing is looked up or written back.
  EXPECT_EQ(probe.log, (std::vector<std::string>{"get Caption", "get Hint", "set Caption"}));
  EXPECT_EQ(probe.Name(), "btnInstall");
  EXPECT_EQ(probe.HelpKeyword, "install.help");
  EXPECT_EQ(probe.ImeName, "Italian IME");
}

TEST(IgnoreRulesTest, FormRulesAreSeparateFromTheServicesOwn) {
  TTranslationService service(CataloguedProgramDir(), "it", "");  // no form rules
  auto form = MakeSetupForm();
  service.TranslateComponent(*form, "install");
  const std::vector<std::string> texts = Texts(*form);
  const auto has = [&](const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  };
  // Without the form rules, the identifier texts HelpKeyword and ImeName are translated.
  EXPECT_TRUE(has("frmSetup.HelpKeyword=AIUTO-TRADOTTO"));
  EXPECT_TRUE(has("pnlButtons.ImeName=IME-TRADOTTO"));
  // Name stays even here, because the rule that protects it belongs to the service itself.
  EXPECT_TRUE(has("btnInstall.Name=btnInstall"));  // the service's own rule
}

TEST(IgnoreRulesTest, RuleHoldsForDerivedClassesOnly) {
  TTranslationService service(CataloguedProgramDir(), "it", "");
  // The rule matches TButton and classes derived from it, so the form's Caption is still
  // translated.
  service.GlobalIgnoreClassProperty("TButton", "Caption");
  auto form = MakeSetupForm();
  service.TranslateComponent(*form, "install");
  EXPECT_EQ(form->Caption, "Installa");
  EXPECT_EQ(static_cast<TButton*>(form->FindComponent("pnlButtons")->FindComponent("btnCancel"))
                ->Caption,
            "Cancel");
}

// Retranslation starts from the texts of the description, in the domain of
// the first translation.
TEST(RetranslateComponentTest, FollowsTheLanguageFromTheOriginalTexts) {
  const std::string dir = CataloguedProgramDir();
  TTranslationService italian = MakeService(dir, "it");
  TTranslationService german = MakeService(dir, "de");
  TTranslationService french = MakeService(dir, "fr");
  auto form = MakeSetupForm();
  italian.TranslateComponent(*form, "install");

  // German is looked up from the original English texts in install, not from the Italian texts now
  // on the form.
  german.RetranslateComponent(*form);
  EXPECT_EQ(Texts(*form), SetupFormTextsWith(kGermanInstall));
  EXPECT_EQ(form->TranslatedLanguage(), "de");

  french.RetranslateComponent(*form);  // French lacks some: they return to the original
  EXPECT_EQ(Texts(*form), SetupFormTextsWith(kFrenchInstall));

  italian.RetranslateComponent(*form);
  EXPECT_EQ(Texts(*form), SetupFormTextsWith(kItalianInstall));
  // Going back to Italian reproduces the first translation exactly, because it starts from the
  // same saved originals.
  EXPECT_EQ(form->TranslatedLanguage(), "it");
}

TEST(RetranslateComponentTest, KeepsTheDomainOfTheFirstTranslation) {
  auto form = MakeSetupForm();
  MakeService(CataloguedProgramDir(), "it").TranslateComponent(*form, "kx");
  MakeService(CataloguedProgramDir(), "de").RetranslateComponent(*form);
  // Retranslation keeps kx from the Italian translation, and German has no kx catalogue, so every
  // text returns to the original.
  EXPECT_EQ(Texts(*form), SetupFormTextsWith({}));  // there is no German "kx"
}

TEST(RetranslateComponentTest, SameLanguageLeavesTheTextsAlone) {
  TTranslationService italian = MakeService(CataloguedProgramDir(), "it");
  auto form = MakeSetupForm();
  italian.TranslateComponent(*form, "install");
  // Changed by the program after the translation, so the service does not know it as an original.
  form->Caption = "Cancel";  // the program's own text, which has a translation

  italian.RetranslateComponent(*form);
  // In the same language retranslation changes no text, even one that has a catalogue entry.
  EXPECT_EQ(form->Caption, "Cancel");

  MakeService(CataloguedProgramDir(), "de").RetranslateComponent(*form);
  EXPECT_EQ(form->Caption, "Abbrechen");  // from the program's text, not the original
}

TEST(RetranslateComponentTest, NeverTranslatedIsAnError) {
  TTranslationService italian = MakeService(CataloguedProgramDir(), "it");
  auto form = MakeSetupForm();
  // Nothing was recorded to retranslate from, so the call throws and the form stays untouched.
  EXPECT_THROW(italian.RetranslateComponent(*form), kx::UsageError);
  EXPECT_EQ(Texts(*form), SetupFormTextsWith({}));
}

TEST(TranslateComponentTest, SecondTranslationAfterALanguageChangeIsAnError) {
  auto form = MakeSetupForm();
  MakeService(CataloguedProgramDir(), "it").TranslateComponent(*form, "install");
  // The form already carries Italian texts, so translating them again as originals in another
  // language is refused. The Italian state is left intact.
  EXPECT_THROW(MakeService(CataloguedProgramDir(), "de").TranslateComponent(*form, "install"),
               kx::UsageError);
  EXPECT_EQ(Texts(*form), SetupFormTextsWith(kItalianInstall));
  EXPECT_EQ(form->TranslatedLanguage(), "it");
}

TEST(TranslateComponentTest, SecondTranslationInTheSameLanguageChangesNothing) {
  TTranslationService italian = MakeService(CataloguedProgramDir(), "it");
  auto form = MakeSetupForm();
  italian.TranslateComponent(*form, "install");
  // Translating again in the same language changes nothing; the Italian texts are not looked up a
  // second time.
  italian.TranslateComponent(*form, "install");
  EXPECT_EQ(Texts(*form), SetupFormTextsWith(kItalianInstall));
}

}  // namespace
}  // namespace kx::translation_test
