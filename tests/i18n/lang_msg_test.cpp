/*
 * Checks GetLangMsg's language choice, key lookup and product-name substitution, plus the
 * ReplaceProductPlaceholder and FillFields helpers it relies on, through parameterised tables of
 * inputs and exact results. Each lookup gets a LangSettings of language code, product name and
 * display name, and the helper below fills the last two from the build so that only the language
 * varies. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "i18n/lang_msg.h"

namespace kx {
namespace {

// Uses the build's ProductName and ProductDisplayName, so any placeholder in the text comes back
// as the display name, "Calderion 6" in these expectations.
LangSettings BuildWithLanguage(std::string_view code) {
  return LangSettings{code, ProductName, ProductDisplayName};
}

// The one-argument GetLangMsg reads the build's own settings, which makes it Italian with the
// placeholder replaced; the KX6 text has no placeholder and comes back unchanged.
TEST(BuildSettingsTest, ItalianBuildWithEmptyDomainAndPlaceholderReplaced) {
  EXPECT_EQ(LanguageCode, "it");
  EXPECT_EQ(TextDomain, "");
  EXPECT_EQ(GetLangMsg(G_Lang_InstallazioneCalderion), "Installazione di Calderion 6");
  EXPECT_EQ(GetLangMsg(G_Lang_InstallazioneKX5), "Installazione KX6");
}

// One language code paired with the G_Lang_Errore text it must select.
struct SelectionCase {
  std::string_view code;
  const char* errore;  // G_Lang_Errore differs in all four languages
};

class LanguageSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

// Only the four exact lowercase codes pick their own list; every other code falls back to English,
// so "IT", "DE" or "de_DE" all give "ERROR".
TEST_P(LanguageSelectionTest, OnlyExactCodesLeaveEnglish) {
  EXPECT_EQ(GetLangMsg(G_Lang_Errore, BuildWithLanguage(GetParam().code)), GetParam().errore)
      << "code \"" << GetParam().code << "\"";
}

// The last case is "it" followed by a NUL, three bytes long: comparing the whole view rather than
// a C string makes it differ from "it".
INSTANTIATE_TEST_SUITE_P(
    Codes, LanguageSelectionTest,
    ::testing::Values(SelectionCase{"it", "ERRORE"}, SelectionCase{"de", "FEHLER"},
                      SelectionCase{"fr", "Erreur"}, SelectionCase{"en", "ERROR"},
                      SelectionCase{"IT", "ERROR"}, SelectionCase{"It", "ERROR"},
                      SelectionCase{"DE", "ERROR"}, SelectionCase{"Fr", "ERROR"},
                      SelectionCase{"", "ERROR"}, SelectionCase{"es", "ERROR"},
                      SelectionCase{"i", "ERROR"}, SelectionCase{"ita", "ERROR"},
                      SelectionCase{"it ", "ERROR"}, SelectionCase{"de_DE", "ERROR"},
                      SelectionCase{std::string_view("it\0", 3), "ERROR"}));

// Texts as callers receive them, written out in full.
struct MessageCase {
  std::string_view code;
  std::string_view key;
  const char* text;
};

// The expected texts are Windows-1252 bytes; a hex escape is closed by splitting the literal, as
// in "\xfc" "fen", because "\xfcfen" would read the following hex digits into the escape.
class BuildMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(BuildMessageTest, YieldsTheTextCallersShow) {
  EXPECT_EQ(GetLangMsg(GetParam().key, BuildWithLanguage(GetParam().code)), GetParam().text)
      << GetParam().code << " " << GetParam().key;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, BuildMessageTest,
    ::testing::Values(
        MessageCase{"it", G_Lang_InstallazioneCalderion, "Installazione di Calderion 6"},
        MessageCase{"en", G_Lang_InstallazioneCalderion, "Calderion 6 installation"},
        MessageCase{"en", G_Lang_DescrizioneInstallazione,
                    "This program will proceed to install Calderion 6 on your computer."},
        MessageCase{"it", G_Lang_DescrizioneInstallazione,
                    "Questo programma proceder\xe0" " ad installare Calderion 6 sul suo computer."},
        MessageCase{"de", G_Lang_VerificaArchivio, "Pr\xfc" "fen der Archive\x85"},
        MessageCase{"de", G_Lang_EstrazioneFile, "Extraktion  der Dateien..."},
        // French has no text of its own here and holds the Italian one.
        MessageCase{"fr", G_Lang_SetupNonTrovato,
                    "Impossibile avviare il programma di installazione."},
        // No fallback to another language for a key a list lacks.
        MessageCase{"de", G_Lang_Inst1, ""}, MessageCase{"de", G_Lang_Inst2, ""},
        MessageCase{"de", G_Lang_Inst3, ""}, MessageCase{"fr", G_Lang_Inst1, ""},
        MessageCase{"fr", G_Lang_Inst2, ""}, MessageCase{"fr", G_Lang_Inst3, ""}));

// The keys are near misses of real keys, such as a trailing space, a trailing NUL held within the
// 14-byte view, a cut-off name, or the empty string, and none may be matched loosely.
class UnknownKeyTest : public ::testing::TestWithParam<std::string_view> {};

// An unknown key gives "" in every language rather than another language's text.
TEST_P(UnknownKeyTest, YieldsEmptyInEveryLanguage) {
  for (const char* code : {"it", "en", "de", "fr"}) {
    EXPECT_EQ(GetLangMsg(GetParam(), BuildWithLanguage(code)), "") << code;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, UnknownKeyTest,
    ::testing::Values(std::string_view(""), std::string_view("G_Lang_"),
                      std::string_view("Errore"), std::string_view("G_Lang_errore"),
                      std::string_view(" G_Lang_Errore"), std::string_view("G_Lang_Errore "),
                      std::string_view("G_Lang_Errore\0", 14), std::string_view("G_Lang_Erro"),
                      std::string_view("G_Lang_InstallazioneKX6"),
                      std::string_view("G_Lang_Inst4")));

struct ReplaceCase {
  std::string_view text;
  std::string_view displayName;
  std::string_view result;
};

// The scan resumes after each replacement. In "-##########-##########-" with "-", the first twelve
// bytes become "-" and the rest, "##########-", is not joined to it, so the result is
// "-##########-".
class PlaceholderTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(PlaceholderTest, ReplacesEachWholePlaceholderOnce) {
  EXPECT_EQ(ReplaceProductPlaceholder(GetParam().text, GetParam().displayName), GetParam().result)
      << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlaceholderTest,
    ::testing::Values(
        ReplaceCase{"", "N", ""}, ReplaceCase{"no placeholder...", "N", "no placeholder..."},
        ReplaceCase{"-##########-", "N", "N"},
        ReplaceCase{"a-##########-b-##########-c", "N", "aNbNc"},
        ReplaceCase{"-##########--##########-", "N", "NN"},
        ReplaceCase{"a-##########-b", "", "ab"},
        // Near misses stay.
        ReplaceCase{"-#########-", "N", "-#########-"},
        ReplaceCase{"-###########-", "N", "-###########-"},
        ReplaceCase{"-##########", "N", "-##########"},
        // An inserted name is never scanned again, alone or with what follows.
        ReplaceCase{"x-##########-y", "<-##########->", "x<-##########->y"},
        ReplaceCase{"-##########-##########-", "-", "-##########-"}));

struct ProductCase {
  std::string_view productName;
  const char* text;
};

class ProductNameTest : public ::testing::TestWithParam<ProductCase> {};

// The display name is always "Calderion 6". Only a product name exactly equal to the placeholder
// keeps "-##########-", while an empty name or a near miss still gets the substitution.
TEST_P(ProductNameTest, OnlyThePlaceholderAsProductNameKeepsIt) {
  const LangSettings settings{"it", GetParam().productName, "Calderion 6"};
  EXPECT_EQ(GetLangMsg(G_Lang_InstallazioneCalderion, settings), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ProductNameTest,
    ::testing::Values(ProductCase{"-##########-", "Installazione di -##########-"},
                      ProductCase{"Calderion", "Installazione di Calderion 6"},
                      ProductCase{"", "Installazione di Calderion 6"},
                      ProductCase{"-##########", "Installazione di Calderion 6"},
                      ProductCase{"-##########-x", "Installazione di Calderion 6"}));

// Each field takes its value once, in one pass: what a value holds is never
// read as a field again.
TEST(FillFieldsTest, EachFieldTakesItsValueAndValuesStayAsTheyAre) {
  // Values are "D:\50%2 %1\", "1,1 MB" and "1,0 MB" for %1, %2 and %3. A value's own "%2 %1" stays
  // literal, and "%4", "%0", "%a" or a lone "%" have no value and stay. With "%%1", the first "%"
  // is kept and "%1" is filled.
  const struct {
    std::string_view text;
    std::string result;
  } rows[] = {
      {"%1: %2, %3.", "D:\\50%2 %1\\: 1,1 MB, 1,0 MB."},
      {"%3 %2 %1", "1,0 MB 1,1 MB D:\\50%2 %1\\"},
      {"100% %4 %0 %a %", "100% %4 %0 %a %"},  // no value, or no field
      {"%%1", "%D:\\50%2 %1\\"},
      {"", ""},
  };
  for (const auto& r : rows)
    EXPECT_EQ(FillFields(r.text, {"D:\\50%2 %1\\", "1,1 MB", "1,0 MB"}), r.result) << r.text;
}

}  // namespace
}  // namespace kx
