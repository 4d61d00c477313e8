/*
 * Checks that a service with its own language translates in that language, whatever the language
 * variables of the environment say. It also checks that the environment is left exactly as it was,
 * both for this process and for children started later. LanguageEnvironment sets the variables for
 * one test and restores them when it goes out of scope. On Windows, two cases go further. One
 * compares the C runtime's copy of the environment with the process's copy. The other asks libintl
 * directly, to prove that the environment or the Windows locale would have chosen another
 * language. The search list tests check which fallback codes a language code gains.
 */
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "i18n/translation_intl.h"
#include "i18n/translation_language.h"
#include "i18n/translation_service.h"
#include "tests/i18n/translation_test_support.h"
#include "tests/support/case_name.h"

namespace kx::translation_test {
namespace {

// The variables libintl reads to choose a language.
const char* const kLanguageVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

using Setting = std::pair<const char*, const char*>;

// Sets exactly `settings` among the language variables, the others unset,
// until it dies.
class LanguageEnvironment {
 public:
  // For each of the four variables, the last setting with that name gives the value; a variable
  // with no setting is unset. Each ScopedVariable saves the old value and brings it back when the
  // vector is destroyed.
  explicit LanguageEnvironment(const std::vector<Setting>& settings) {
    for (const char* name : kLanguageVariables) {
      std::optional<std::string> value;
      for (const Setting& s : settings)
        if (std::string(s.first) == name) value = s.second;
      variables_.push_back(std::make_unique<ScopedVariable>(name, value));
    }
  }
  // Takes a snapshot, in the order of kLanguageVariables, so that tests can compare the state
  // before and after, index by index.
  static std::vector<VariableViews> Read() {
    std::vector<VariableViews> views;
    for (const char* name : kLanguageVariables) views.push_back(ReadVariable(name));
    return views;
  }

 private:
  std::vector<std::unique_ptr<ScopedVariable>> variables_;
};

struct EnvironmentCase {
  const char* name;
  std::vector<Setting> settings;
  const char* plainLibintl;  // Windows: what libintl finds left to itself; null: the OS decides
};

class ForcedLanguageTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(ForcedLanguageTest, LooksUpInTheServicesLanguageAndRestoresTheEnvironment) {
  // The environment is set before the snapshot, so the snapshot shows the state that the service
  // must give back.
  LanguageEnvironment environment(GetParam().settings);
  const std::vector<VariableViews> before = LanguageEnvironment::Read();
  TTranslationService service(CataloguedProgramDir(), "it", "install");
  auto form = MakeSetupForm();

  EXPECT_EQ(service.Translate("install", "Install"), "Installa");
  service.TranslateComponent(*form, "install");

  EXPECT_EQ(form->Caption, "Installa");
  EXPECT_TRUE(LanguageEnvironment::Read() == before);
#ifdef _WIN32
  // Proves the environment would have chosen another language.
  if (GetParam().plainLibintl) {
    // Clears libintl's remembered lookups, so the next lookup follows the environment now in place
    // rather than the language the service used.
    intl::ForgetLookups();
    EXPECT_EQ(intl::Lookup("install", "Install"), GetParam().plainLibintl);
  }
#endif
}

// These expectations follow libintl's own order of precedence. LANGUAGE beats LC_ALL. LC_MESSAGES
// beats LANG. Only the first entry of de:it is reached, since the German catalogue exists.
// LC_ALL=C disables LANGUAGE, which leaves the text untranslated.
INSTANTIATE_TEST_SUITE_P(
    Environments, ForcedLanguageTest,
    ::testing::Values(
        EnvironmentCase{"NothingSet", {}, nullptr},
        EnvironmentCase{"LanguageAndLcAll", {{"LANGUAGE", "de"}, {"LC_ALL", "fr"}}, "Installieren"},
        EnvironmentCase{"LcAll", {{"LC_ALL", "de"}}, "Installieren"},
        EnvironmentCase{"LcMessagesBeforeLang", {{"LC_MESSAGES", "fr"}, {"LANG", "de"}}, "Installer"},
        EnvironmentCase{"Lang", {{"LANG", "de_DE.UTF-8"}}, "Installieren"},
        EnvironmentCase{"ItalianOnlySecond", {{"LANGUAGE", "de:it"}}, "Installieren"},
        EnvironmentCase{"CLocaleHidesLanguage", {{"LC_ALL", "C"}, {"LANGUAGE", "it"}}, "Install"}),
    test::CaseName());

// Splits the child's listing into lines. A trailing carriage return is dropped, so that Windows
// line ends compare equal to the expected entries.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(EnvironmentRestoreTest, ChildStartedAfterwardsSeesTheOriginalEnvironment) {
  LanguageEnvironment environment({{"LANGUAGE", "de"}, {"LC_ALL", "fr"}});
  TTranslationService service(CataloguedProgramDir(), "it", "install");
  // This translation forces Italian while the service works, and the child must still see the
  // values that were set before it.
  ASSERT_EQ(service.Translate("install", "Install"), "Installa");

  const std::vector<std::string> lines = Lines(ChildEnvironment());

  const auto has = [&](const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
  };
  // Matches the name followed by "=", so LANG does not match a LANGUAGE=de line.
  const auto hasVariable = [&](const std::string& name) {
    for (const std::string& l : lines)
      if (l.compare(0, name.size() + 1, name + "=") == 0) return true;
    return false;
  };
  EXPECT_TRUE(has("LANGUAGE=de"));
  EXPECT_TRUE(has("LC_ALL=fr"));
  EXPECT_FALSE(hasVariable("LC_MESSAGES"));
  EXPECT_FALSE(hasVariable("LANG"));
}

#ifdef _WIN32
// What children inherit is the process's copy; it is restored even when it
// had drifted from the C runtime's. (Wine's runtime re-reads the process's
// copy on every _putenv, so its own copy cannot stay apart there.)
TEST(EnvironmentRestoreTest, RestoresTheProcessCopyWhenTheRuntimeCopyDiffers) {
  // Starts with all four variables unset in both copies, so the setting below is the only
  // difference between them.
  LanguageEnvironment environment({});
  SetEnvironmentVariableA("LANGUAGE", "de");  // behind the C runtime's back
  const std::vector<VariableViews> before = LanguageEnvironment::Read();
  // Confirms that the runtime's copy does not see the value, which is the drift this test needs.
  ASSERT_FALSE(before[0].runtime);

  TTranslationService service(CataloguedProgramDir(), "it", "install");
  EXPECT_EQ(service.Translate("install", "Install"), "Installa");

  const std::vector<VariableViews> after = LanguageEnvironment::Read();
  // Only the process copies are compared, since children inherit that copy.
  for (size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(after[i].process, before[i].process) << kLanguageVariables[i];
}

// ctest runs this under Wine with a German Unix locale, which Wine turns into
// a German Windows locale (i18n_translation_windows_locale).
TEST(WindowsLocaleTest, GermanWindowsLocaleDoesNotChooseTheLanguage) {
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_GERMAN) {
    // When the build requires the German locale, a missing locale is a failure rather than a skip.
    if (std::getenv("KX_EXPECT_GERMAN_WINDOWS")) FAIL() << "the Windows locale is not German";
    GTEST_SKIP() << "the Windows locale is not German";
  }
  // Every language variable is unset, so only the Windows locale could steer libintl.
  LanguageEnvironment environment({});
  TTranslationService service(CataloguedProgramDir(), "it", "install");

  EXPECT_EQ(service.Translate("install", "Install"), "Installa");

  intl::ForgetLookups();
  EXPECT_EQ(intl::Lookup("install", "Install"), "Installieren");  // libintl left to itself
}
#endif

struct SearchListCase {
  const char* language;
  const char* list;
};

class LanguageSearchListTest : public ::testing::TestWithParam<SearchListCase> {};

TEST_P(LanguageSearchListTest, AddsTheFirstTwoLettersOfLongerCodes) {
  EXPECT_EQ(LanguageSearchList(GetParam().language), GetParam().list);
}

// A code longer than two letters gains its first two letters as a fallback, as in it_IT giving
// it_IT:it. Codes of two letters or fewer stay alone, so it never becomes it:it.
INSTANTIATE_TEST_SUITE_P(Codes, LanguageSearchListTest,
                         ::testing::Values(SearchListCase{"it", "it"},
                                           SearchListCase{"i", "i"},
                                           SearchListCase{"it_IT", "it_IT:it"},
                                           SearchListCase{"itx", "itx:it"}));

TEST(LanguageScopeTest, RefusesAnEmptyLanguage) {
  // An empty language would leave libintl to the environment, so the scope refuses it.
  EXPECT_THROW(TLanguageScope scope(""), kx::UsageError);
}

}  // namespace
}  // namespace kx::translation_test
