/*
 * Checks how resource strings are translated. The service keeps an ordered list of domains,
 * starting with its text domain. It tries them in order and keeps the first translation it finds.
 * On Windows the same lookup covers entries loaded from the string table by number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/translation_service.h"
#include "tests/i18n/translation_test_support.h"

namespace kx::translation_test {
namespace {

TEST(ResourceStringTest, DomainListStartsWithTheTextDomain) {
  TTranslationService service(CataloguedProgramDir(), "it", "kx");
  EXPECT_EQ(service.ResourceStringDomains(), std::vector<std::string>{"kx"});
  // Adding a domain appends it. Adding kx again does not repeat it.
  service.AddDomainForResourceString("install");
  service.AddDomainForResourceString("kx");
  EXPECT_EQ(service.ResourceStringDomains(), (std::vector<std::string>{"kx", "install"}));
}

struct ResourceCase {
  const char* text;
  const char* inKx;            // domains {"kx"}
  const char* inKxAndInstall;  // domains {"kx", "install"}
};

class ResourceStringTest : public ::testing::TestWithParam<ResourceCase> {};

// The same service is checked before and after install joins the list. That shows that adding a
// later domain never overrides a translation from an earlier one.
TEST_P(ResourceStringTest, FirstDomainWithATranslationWins) {
  TTranslationService service(CataloguedProgramDir(), "it", "kx");
  EXPECT_EQ(service.TranslateResourceString(GetParam().text), GetParam().inKx);
  service.AddDomainForResourceString("install");
  EXPECT_EQ(service.TranslateResourceString(GetParam().text), GetParam().inKxAndInstall);
}

// Yes is found in kx, so install's entry for it is never used. No has an entry only in install.
// Abort has none anywhere. An empty text is returned as it is.
INSTANTIATE_TEST_SUITE_P(Texts, ResourceStringTest,
                         ::testing::Values(ResourceCase{"Yes", "S\xEC (kx)", "S\xEC (kx)"},
                                           ResourceCase{"Cancel", "Esci", "Esci"},
                                           ResourceCase{"No", "No", "No (install)"},
                                           ResourceCase{"Abort", "Abort", "Abort"},
                                           ResourceCase{"", "", ""}));

TEST(ResourceStringTest, EmptyTextDomainTranslatesNothingUntilADomainIsAdded) {
  // The empty text domain stays first in the list and finds nothing, so only the added domain can
  // translate.
  TTranslationService service(CataloguedProgramDir(), "it", "");
  EXPECT_EQ(service.TranslateResourceString("Yes"), "Yes");
  service.AddDomainForResourceString("install");
  EXPECT_EQ(service.TranslateResourceString("Yes"), "S\xEC");
}

#ifdef _WIN32
TEST(ResourceStringTest, LoadsStringTableEntriesTranslated) {
  TTranslationService service(CataloguedProgramDir(), "it", "kx");
  // Entries read from the string table follow the same domain order as TranslateResourceString.
  EXPECT_EQ(service.LoadResString(1001), "S\xEC (kx)");
  EXPECT_EQ(service.LoadResString(1003), "No");
  EXPECT_EQ(service.LoadResString(4242), "");  // no such entry
  service.AddDomainForResourceString("install");
  EXPECT_EQ(service.LoadResString(1003), "No (install)");
}
#endif

}  // namespace
}  // namespace kx::translation_test
