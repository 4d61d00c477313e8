// Every key in every language, byte for byte. The expected texts are written
// in Unicode (UTF-8 here) and turned into Windows-1252 by the test itself, so
// a wrong escape in the catalogue cannot hide behind the same wrong escape.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>

#include "i18n/lang_msg.h"
#include "platform/utf8.h"

namespace kx {
namespace {

// Decodes UTF-8 and maps each code point to its Windows-1252 byte; only the
// Latin-1 letters and the ellipsis occur in the catalogue.
std::string ToCp1252(std::string_view utf8) {
  // Decodes each code point from its lead byte and continuation bytes. For "ü" the bytes are 0xC3
  // 0xBC: 0xC3 is below 0xE0, giving one extra byte, and it keeps 0xC3 & 0x1F = 0x03. Then (0x03
  // << 6) | (0xBC & 0x3F) = 0xFC, which is also its Windows-1252 byte.
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    // The lead byte sets how many continuation bytes follow, and 0x3F >> extra is the mask for its
    // payload bits: 0x1F, 0x0F or 0x07.
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    i += 1 + extra;
    // The ellipsis U+2026 is the one character outside Latin-1 that Windows-1252 places at 0x85.
    // Any other code point above 0xFF, or one in 0x80–0x9F, has no byte here, so the test fails,
    // though the conversion goes on.
    if (cp == 0x2026) cp = 0x85;
    else if (cp > 0xFF || (cp >= 0x80 && cp < 0xA0)) ADD_FAILURE() << "not in the table: " << cp;
    out += static_cast<char>(cp);
  }
  return out;
}

// One catalogue key with its expected text in each of the four language columns.
struct CatalogueCase {
  std::string_view key;  // the name in code
  const char* keyName;   // the same name as written, to check the name's value
  const char* text[4];   // it, en, de, fr as Unicode; nullptr = no entry
};

// #key turns the identifier into a string, so keyName is always the key's spelling in code,
// whatever value the constant holds.
#define ROW(key, it, en, de, fr) CatalogueCase{key, #key, {it, en, de, fr}}

// There are 26 rows. G_Lang_Inst1 to Inst3 have no German or French entry, which gives the 26, 26,
// 23, 23 counts checked below. Texts are written exactly as the catalogue must hold them,
// including the French columns that carry the Italian text.
const CatalogueCase kCases[] = {
    ROW(G_Lang_Errore, "ERRORE", "ERROR", "FEHLER", "Erreur"),
    ROW(G_Lang_Attenzione, "ATTENZIONE", "ATTENTION", "ACHTUNG", "ATTENTION"),
    ROW(G_Lang_FileDanneggiato, "Attenzione il file risulta danneggiato.",
        "Attention: File is corrupted.", "Achtung Datei ist beschädigt.",
        "attention fichier endomagè."),
    ROW(G_Lang_ArchivioDanneggiato, "Attenzione l'archivio risulta danneggiato.",
        "Attention: archive is corrupted.", "Das Archiv ist beschädigt.",
        "attention archive endomagè."),
    ROW(G_Lang_ErroreDecompressione, "Errore nella decompressione dell'archivio",
        "Error in the decompression of archives", "Fehler bei der Dekomprimierung des Archives",
        "Erreur pendant la décompression du archive."),
    ROW(G_Lang_VerificaArchivio, "Verifica elementi archivio...", "Check items archive...",
        "Prüfen der Archive…", "Vérifier archive en cours..."),
    ROW(G_Lang_EstrazioneFile, "Estrazione file...", "extraction file...",
        "Extraktion  der Dateien...", "Extraction fichier..."),
    ROW(G_Lang_AvvioSetup, "Avvio del setup in corso...", "Starting the setup in progress...",
        "Setup startet...", "Dèmarrage de configuration en cours..."),
    ROW(G_Lang_InstallazioneKX5, "Installazione KX6", "KX6 installation", "KX6 Installation",
        "Installation KX6"),
    ROW(G_Lang_InstallazioneCalderion, "Installazione di -##########-",
        "-##########- installation", "-##########- Installation", "Installation de -##########-"),
    ROW(G_Lang_AnnotareIlPath, "Si prega di annotare il seguente path",
        "Please note the following path", "Bitte notieren Sie sich den folgenden Link",
        "Si prega di annotare il seguente path"),
    ROW(G_Lang_SetupNonTrovato, "Impossibile avviare il programma di installazione.",
        "Unable to start the installation program.",
        "Start des Installationsprogramms nicht möglich.",
        "Impossibile avviare il programma di installazione."),
    ROW(G_Lang_ErroreCartella,
        "Si è verificato un'errore nell'accesso alla directory d'installazione.",
        "There was an error in access to the installation directory.",
        "Es ist ein Fehler beim Zugriff auf das Installationsverzeichnis aufgetreten.",
        "Erreur directory de installation."),
    ROW(G_Lang_RiscaricaTutto1,
        "Se l'applicazione è stata scaricata da Internet potrebbe non essere stata scaricata "
        "completamente nel qual caso occorre ripetere l'operazione.",
        "If the application was downloaded from the Internet may not have been fully discharged "
        "in which case you must repeat the operation.",
        "Das Programm könnte unvollstaendig heruntergeladen sein. In diesem Fall laden Sie es "
        "noch einmal herunter.",
        "Se l'applicazione è stata scaricata da Internet potrebbe non essere stata scaricata "
        "completamente nel qual caso occorre ripetere l'operazione."),
    ROW(G_Lang_RiscaricaTutto2, "Se è stato scaricato da Internet occorre ripetere l'operazione.",
        "If you downloaded from the Internet need to repeat the operation.",
        "Bitte wiederholen Sie den Vorgang, falls Sie das Programm aus dem Internet "
        "heruntergeladen haben.",
        "Se è stato scaricato da Internet occorre ripetere l'operazione."),
    ROW(G_Lang_DescrizioneInstallazione,
        "Questo programma procederà ad installare -##########- sul suo computer.",
        "This program will proceed to install -##########- on your computer.",
        "Dieses Programm installiert -##########- auf Ihrem PC.",
        "Ce logiciel installera -##########- sur votre ordinateur."),
    ROW(G_Lang_InstallazioneInCorso, "Attendere. Preparazione dell'installazione in corso...",
        "Preparing to install, Please wait...", "Warten. Vorbereitung der Installation...",
        "Attendez. Préparation de l'installation en cours..."),
    ROW(G_Lang_SpazioInsufficiente,
        "Spazio su disco insufficiente su %1: l'installazione richiede %2, sono disponibili %3. "
        "Liberare spazio su disco e ripetere l'operazione.",
        "There is not enough disk space on %1: the installation needs %2, and %3 are free. "
        "Free some disk space and repeat the operation.",
        "Nicht genügend Speicherplatz auf %1: Die Installation benötigt %2, frei sind %3. "
        "Bitte geben Sie Speicherplatz frei und wiederholen Sie den Vorgang.",
        "Espace disque insuffisant sur %1 : l'installation nécessite %2, %3 sont disponibles. "
        "Libérez de l'espace disque et recommencez l'opération."),
    ROW(G_Lang_SetupBloccato,
        "Un criterio di sistema impedisce l'avvio del programma di installazione.",
        "A system policy prevents the installation program from starting.",
        "Eine Systemrichtlinie verhindert den Start des Installationsprogramms.",
        "Une stratégie système empêche le démarrage du programme d'installation."),
    ROW(G_Lang_SuggerimentoCartella,
        "Se il criterio blocca i programmi in questa cartella, avviare di nuovo l'installazione con "
        "--workdir=<cartella>, indicando una cartella in cui i programmi possono essere eseguiti.",
        "If the policy blocks programs in this folder, start the installation again with "
        "--workdir=<folder>, naming a folder where programs may run.",
        "Sperrt die Richtlinie Programme in diesem Ordner, starten Sie die Installation erneut mit "
        "--workdir=<Ordner> und geben Sie einen Ordner an, in dem Programme ausgeführt werden dürfen.",
        "Si la stratégie bloque les programmes de ce dossier, relancez l'installation avec "
        "--workdir=<dossier> en indiquant un dossier où les programmes peuvent s'exécuter."),
    ROW(G_Lang_CartellaLavoroNonValida,
        "Impossibile creare la cartella %1 indicata con --workdir o scrivere al suo interno. "
        "Indicare un'altra cartella.",
        "The folder %1 given with --workdir cannot be created or written to. Name another folder.",
        "Der mit --workdir angegebene Ordner %1 kann nicht angelegt oder beschrieben werden. "
        "Bitte geben Sie einen anderen Ordner an.",
        "Impossible de créer le dossier %1 indiqué par --workdir ou d'y écrire. "
        "Indiquez un autre dossier."),
    ROW(G_Lang_AttesaSetup, "In attesa del programma di installazione...",
        "Waiting for the installation program...", "Warten auf das Installationsprogramm...",
        "En attente du programme d'installation..."),
    ROW(G_Lang_Inst1, "L'installazione verrà effettuata nella cartella seguente.",
        "The installation will be done in the following folder.", nullptr, nullptr),
    ROW(G_Lang_Inst2,
        "E' possibile utilizzare l'apposito pulsante se intende personalizzare il percorso di "
        "installazione.",
        "You can press the button if you want to customize the installation path.", nullptr,
        nullptr),
    ROW(G_Lang_Inst3,
        "Verrà effettuata una nuova installazione del programma e tutte le impostazioni presenti "
        "verranno sovrascritte da quelle standard.",
        "There will be a new installation of the program and all settings will be overwritten "
        "by the standard.",
        nullptr, nullptr),
    ROW(G_Lang_DownloadFallito,
        "Si è verificato un errore durante il download. Ritentare di nuovo?",
        "An error occurred during the download. Do you wish to try again?",
        "Beim Herunterladen ist ein Fehler aufgetreten. Erneut versuchen?",
        "Une erreur s'est produite pendant le téléchargement. Voulez-vous réessayer ?"),
};

#undef ROW

// Column order of the cases; "en" stands for every code that selects English.
const char* const kLanguageCodes[4] = {"it", "en", "de", "fr"};

// Replaces every dash, ten hashes and dash with "Calderion 6" by regex, independently of the code
// under test, to give the expected build text.
std::string WithDisplayName(const std::string& text) {
  return std::regex_replace(text, std::regex("-#{10}-"), "Calderion 6");
}

// A missing column gives "", which is what GetLangMsg returns for a key a language does not hold.
std::string Expected(const CatalogueCase& c, int language) {
  return c.text[language] ? ToCp1252(c.text[language]) : std::string();
}

// Each row of kCases runs every TEST_P below as its own instance.
class CatalogueTest : public ::testing::TestWithParam<CatalogueCase> {};

// Fails if a key constant's value differs from its identifier, for example G_Lang_Errore not
// holding "G_Lang_Errore".
TEST_P(CatalogueTest, KeyNameIsItsOwnSpelling) {
  EXPECT_EQ(GetParam().key, GetParam().keyName);
}

// Compares the catalogue's raw bytes with the Windows-1252 conversion of the Unicode text for each
// language, with substitution switched off so the placeholder stays visible.
TEST_P(CatalogueTest, StoredTextsMatchEveryLanguageByteForByte) {
  for (int language = 0; language < 4; ++language) {
    SCOPED_TRACE(kLanguageCodes[language]);
    // A product name equal to the placeholder turns substitution off.
    const LangSettings raw{kLanguageCodes[language], kProductPlaceholder, "unused"};
    EXPECT_EQ(GetLangMsg(GetParam().key, raw), Expected(GetParam(), language));
  }
}

// With the real product settings, every placeholder in the stored text must come out as the
// display name, and texts without one must stay unchanged.
TEST_P(CatalogueTest, BuildTextsCarryTheDisplayName) {
  for (int language = 0; language < 4; ++language) {
    SCOPED_TRACE(kLanguageCodes[language]);
    const LangSettings build{kLanguageCodes[language], ProductName, ProductDisplayName};
    EXPECT_EQ(GetLangMsg(GetParam().key, build), WithDisplayName(Expected(GetParam(), language)));
  }
}

// Lookup must match letter case exactly, so "g_lang_errore" and "G_LANG_ERRORE" give "" in all
// languages. The unsigned char cast keeps tolower and toupper defined for bytes above 0x7F.
TEST_P(CatalogueTest, KeyInOtherLetterCaseIsUnknownEverywhere) {
  std::string lower(GetParam().key), upper(GetParam().key);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* code : kLanguageCodes) {
    SCOPED_TRACE(code);
    const LangSettings settings{code, ProductName, ProductDisplayName};
    EXPECT_EQ(GetLangMsg(lower, settings), "");
    EXPECT_EQ(GetLangMsg(upper, settings), "");
  }
}

// A window reads its text as UTF-8 where a well-formed sequence stands and
// as Windows-1252 elsewhere, so a path can join a catalogue text. That holds
// only while no catalogue text holds such a sequence: each must show exactly
// its Windows-1252 characters.
TEST_P(CatalogueTest, EveryTextShowsItsOwnCharactersInAWindow) {
  for (int language = 0; language < 4; ++language) {
    SCOPED_TRACE(kLanguageCodes[language]);
    const LangSettings build{kLanguageCodes[language], ProductName, ProductDisplayName};
    // The text as a window receives it: the Windows-1252 bytes after substitution.
    const std::string text = GetLangMsg(GetParam().key, build);
    std::u16string expected;
    // The reference decodes every byte as Windows-1252. If conversion fails, ASSERT ends the whole
    // test, not just this language.
    ASSERT_TRUE(Utf8ToUtf16(Windows1252ToUtf8(text), expected));
    EXPECT_EQ(WindowTextUtf16(text), expected);
  }
}

// Each instance is named after its key, such as
// AllKeys/CatalogueTest.KeyNameIsItsOwnSpelling/G_Lang_Errore; identifiers contain only the
// characters gtest accepts in names.
INSTANTIATE_TEST_SUITE_P(AllKeys, CatalogueTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.keyName); });

// Counts how many of the table's keys each language list holds with non-empty text. A key that is
// present but stored empty would count as missing.
TEST(CatalogueSizeTest, ItalianAndEnglishHoldAllKeysGermanAndFrenchThreeFewer) {
  const int expected[4] = {26, 26, 23, 23};
  for (int language = 0; language < 4; ++language) {
    int held = 0;
    for (const CatalogueCase& c : kCases) {
      // The language list is chosen by SelectLanguage and searched directly with FindLangText,
      // without GetLangMsg's substitution.
      held += !FindLangText(SelectLanguage(kLanguageCodes[language]), c.key).empty();
    }
    EXPECT_EQ(held, expected[language]) << kLanguageCodes[language];
  }
}

}  // namespace
}  // namespace kx
