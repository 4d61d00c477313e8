/*
 * Holds the installer's messages as one constant table and looks a text up by scanning it. Each
 * row is a key and four texts, in the column order Italian, English, German, French. The Language
 * enumerator's value is the column index, so the enum's order and the columns' order must stay in
 * step. A null column means that list lacks the key, and the lookup turns it into an empty view
 * rather than another language's text. Texts may carry the product placeholder or numbered %1..%3
 * fields, which are left as they are here; GetLangMsg and FillFields fill them later.
 */
#include "i18n/lang_catalogue.h"

#include <cstddef>

#include "i18n/lang_keys.h"

namespace kx {

namespace {

// Non-ASCII bytes are Windows-1252 escapes, so the source stays ASCII and the
// bytes are exact whatever the compiler's charsets. A literal is cut after an
// escape whenever a hex digit follows, which would otherwise join the escape.
// Used: \xe0 a-grave, \xe4 a-umlaut, \xe8 e-grave, \xe9 e-acute,
// \xf6 o-umlaut, \xf9 u-grave, \xfc u-umlaut, \x85 ellipsis (one character, not "...").

// The Italian texts that the French list holds unchanged.
constexpr const char kItAnnotareIlPath[] = "Si prega di annotare il seguente path";
// Serves both the Italian and the French column of G_Lang_SetupNonTrovato, so both columns point
// at this one array and the French list answers with the Italian sentence.
constexpr const char kItSetupNonTrovato[] = "Impossibile avviare il programma di installazione.";
constexpr const char kItRiscaricaTutto1[] =
    "Se l'applicazione \xe8 stata scaricata da Internet potrebbe non essere stata scaricata "
    "completamente nel qual caso occorre ripetere l'operazione.";
// Shared like the one above: the Italian and French columns of G_Lang_RiscaricaTutto2 are the same
// storage, and so are those of G_Lang_RiscaricaTutto1 with the text before it.
constexpr const char kItRiscaricaTutto2[] =
    "Se \xe8 stato scaricato da Internet occorre ripetere l'operazione.";

// A plain aggregate, so the whole table is built at compile time with no startup code. A row
// written with fewer than four texts gets nullptr in the remaining columns through aggregate
// initialisation, and those columns then read as having no entry. A fifth language needs a wider
// array and a text in every row.
struct CatalogueRow {
  // Points at the constant from lang_keys.h, and the lookup compares it byte for byte with the
  // caller's key.
  std::string_view key;
  // Indexed by Language; nullptr: that list has no entry for the key.
  const char* text[4];
};

// One row per key, in catalogue order; columns Italian, English, German, French.
constexpr CatalogueRow kCatalogue[] = {
    {G_Lang_Errore, {"ERRORE", "ERROR", "FEHLER", "Erreur"}},
    {G_Lang_Attenzione, {"ATTENZIONE", "ATTENTION", "ACHTUNG", "ATTENTION"}},
    {G_Lang_FileDanneggiato,
     {"Attenzione il file risulta danneggiato.", "Attention: File is corrupted.",
      "Achtung Datei ist besch\xe4" "digt.", "attention fichier endomag\xe8."}},
    {G_Lang_ArchivioDanneggiato,
     {"Attenzione l'archivio risulta danneggiato.", "Attention: archive is corrupted.",
      "Das Archiv ist besch\xe4" "digt.", "attention archive endomag\xe8."}},
    {G_Lang_ErroreDecompressione,
     {"Errore nella decompressione dell'archivio", "Error in the decompression of archives",
      "Fehler bei der Dekomprimierung des Archives",
      "Erreur pendant la d\xe9" "compression du archive."}},
    {G_Lang_VerificaArchivio,
     {"Verifica elementi archivio...", "Check items archive...",
      "Pr\xfc" "fen der Archive\x85", "V\xe9rifier archive en cours..."}},
    {G_Lang_EstrazioneFile,
     {"Estrazione file...", "extraction file...", "Extraktion  der Dateien...",
      "Extraction fichier..."}},
    {G_Lang_AvvioSetup,
     {"Avvio del setup in corso...", "Starting the setup in progress...", "Setup startet...",
      "D\xe8marrage de configuration en cours..."}},
    {G_Lang_InstallazioneKX5,
     {"Installazione KX6", "KX6 installation", "KX6 Installation", "Installation KX6"}},
    {G_Lang_InstallazioneCalderion,
     {"Installazione di -##########-", "-##########- installation",
      "-##########- Installation", "Installation de -##########-"}},
    {G_Lang_AnnotareIlPath,
     {kItAnnotareIlPath, "Please note the following path",
      "Bitte notieren Sie sich den folgenden Link", kItAnnotareIlPath}},
    {G_Lang_SetupNonTrovato,
     {kItSetupNonTrovato, "Unable to start the installation program.",
      "Start des Installationsprogramms nicht m\xf6glich.", kItSetupNonTrovato}},
    {G_Lang_ErroreCartella,
     {"Si \xe8 verificato un'errore nell'accesso alla directory d'installazione.",
      "There was an error in access to the installation directory.",
      "Es ist ein Fehler beim Zugriff auf das Installationsverzeichnis aufgetreten.",
      "Erreur directory de installation."}},
    {G_Lang_RiscaricaTutto1,
     {kItRiscaricaTutto1,
      "If the application was downloaded from the Internet may not have been fully "
      "discharged in which case you must repeat the operation.",
      "Das Programm k\xf6nnte unvollstaendig heruntergeladen sein. In diesem Fall laden Sie "
      "es noch einmal herunter.",
      kItRiscaricaTutto1}},
    {G_Lang_RiscaricaTutto2,
     {kItRiscaricaTutto2, "If you downloaded from the Internet need to repeat the operation.",
      "Bitte wiederholen Sie den Vorgang, falls Sie das Programm aus dem Internet "
      "heruntergeladen haben.",
      kItRiscaricaTutto2}},
    {G_Lang_DescrizioneInstallazione,
     {"Questo programma proceder\xe0" " ad installare -##########- sul suo computer.",
      "This program will proceed to install -##########- on your computer.",
      "Dieses Programm installiert -##########- auf Ihrem PC.",
      "Ce logiciel installera -##########- sur votre ordinateur."}},
    {G_Lang_InstallazioneInCorso,
     {"Attendere. Preparazione dell'installazione in corso...",
      "Preparing to install, Please wait...", "Warten. Vorbereitung der Installation...",
      "Attendez. Pr\xe9paration de l'installation en cours..."}},
    {G_Lang_SpazioInsufficiente,
     {"Spazio su disco insufficiente su %1: l'installazione richiede %2, sono disponibili %3. "
      "Liberare spazio su disco e ripetere l'operazione.",
      "There is not enough disk space on %1: the installation needs %2, and %3 are free. "
      "Free some disk space and repeat the operation.",
      "Nicht gen\xfc" "gend Speicherplatz auf %1: Die Installation ben\xf6tigt %2, frei sind %3. "
      "Bitte geben Sie Speicherplatz frei und wiederholen Sie den Vorgang.",
      "Espace disque insuffisant sur %1 : l'installation n\xe9" "cessite %2, %3 sont disponibles. "
      "Lib\xe9rez de l'espace disque et recommencez l'op\xe9ration."}},
    {G_Lang_SetupBloccato,
     {"Un criterio di sistema impedisce l'avvio del programma di installazione.",
      "A system policy prevents the installation program from starting.",
      "Eine Systemrichtlinie verhindert den Start des Installationsprogramms.",
      "Une strat\xe9gie syst\xe8me emp\xea" "che le d\xe9marrage du programme d'installation."}},
    {G_Lang_SuggerimentoCartella,
     {"Se il criterio blocca i programmi in questa cartella, avviare di nuovo l'installazione con "
      "--workdir=<cartella>, indicando una cartella in cui i programmi possono essere eseguiti.",
      "If the policy blocks programs in this folder, start the installation again with "
      "--workdir=<folder>, naming a folder where programs may run.",
      "Sperrt die Richtlinie Programme in diesem Ordner, starten Sie die Installation erneut mit "
      "--workdir=<Ordner> und geben Sie einen Ordner an, in dem Programme ausgef\xfchrt werden d\xfcrfen.",
      "Si la strat\xe9gie bloque les programmes de ce dossier, relancez l'installation avec "
      "--workdir=<dossier> en indiquant un dossier o\xf9 les programmes peuvent s'ex\xe9" "cuter."}},
    {G_Lang_CartellaLavoroNonValida,
     {"Impossibile creare la cartella %1 indicata con --workdir o scrivere al suo interno. "
      "Indicare un'altra cartella.",
      "The folder %1 given with --workdir cannot be created or written to. Name another folder.",
      "Der mit --workdir angegebene Ordner %1 kann nicht angelegt oder beschrieben werden. "
      "Bitte geben Sie einen anderen Ordner an.",
      "Impossible de cr\xe9" "er le dossier %1 indiqu\xe9 par --workdir ou d'y \xe9" "crire. "
      "Indiquez un autre dossier."}},
    {G_Lang_AttesaSetup,
     {"In attesa del programma di installazione...", "Waiting for the installation program...",
      "Warten auf das Installationsprogramm...", "En attente du programme d'installation..."}},
    {G_Lang_Inst1,
     {"L'installazione verr\xe0 effettuata nella cartella seguente.",
      "The installation will be done in the following folder.", nullptr, nullptr}},
    {G_Lang_Inst2,
     {"E' possibile utilizzare l'apposito pulsante se intende personalizzare il percorso di "
      "installazione.",
      "You can press the button if you want to customize the installation path.", nullptr,
      nullptr}},
    {G_Lang_Inst3,
     {"Verr\xe0 effettuata una nuova installazione del programma e tutte le impostazioni "
      "presenti verranno sovrascritte da quelle standard.",
      "There will be a new installation of the program and all settings will be overwritten "
      "by the standard.",
      nullptr, nullptr}},
    {G_Lang_DownloadFallito,
     {"Si \xe8 verificato un errore durante il download. Ritentare di nuovo?",
      "An error occurred during the download. Do you wish to try again?",
      "Beim Herunterladen ist ein Fehler aufgetreten. Erneut versuchen?",
      "Une erreur s'est produite pendant le t\xe9l\xe9" "chargement. Voulez-vous r\xe9" "essayer ?"}},
};

}  // namespace

// Scans the rows in table order and stops at the first row whose key matches. If a key appeared
// twice, its later rows would never be reached. The cost grows with the number of rows, which is
// fine for a table this small.
std::string_view FindLangText(Language language, std::string_view key) {
  // The enum's value picks the column: kItalian 0, kEnglish 1, kGerman 2, kFrench 3. `language`
  // must be one of these four, because the index into the four-entry array is not checked. For
  // example, kGerman with G_Lang_Errore gives column 2, "FEHLER".
  const auto column = static_cast<std::size_t>(language);
  for (const CatalogueRow& row : kCatalogue) {
    // Exact match only: "g_lang_errore" finds nothing, and an empty key matches no row, since
    // every key in the table is non-empty.
    if (row.key != key) continue;
    // Null for keys that a list lacks, such as G_Lang_Inst1 in the German and French columns.
    const char* text = row.text[column];
    // The view runs up to the literal's terminating NUL, so it covers the whole sentence that the
    // compiler joined from the adjacent pieces. It points into static storage, so callers may keep
    // it for as long as they like.
    return text ? std::string_view(text) : std::string_view();
  }
  // An unknown key gives the same empty view as a null column, so callers cannot tell the two
  // cases apart.
  return {};
}

}  // namespace kx
