#!/usr/bin/env bash
# Makes the GNU gettext catalogues of the translation tests with msgfmt, as a
# program directory: OUTDIR/prog/locale/<language>/LC_MESSAGES/<domain>.mo.
# The .po texts are written here in UTF-8 and stored in Windows-1252, the
# code page of the program's texts.
set -euo pipefail
out=${1:?usage: translation_catalogues.sh OUTDIR}
rm -rf "$out"
mkdir -p "$out/po"

# catalogue LANGUAGE DOMAIN: msgid/msgstr pairs on stdin, one "msgid|msgstr" a line.
catalogue() {
  local lang=$1 domain=$2 po="$out/po/$1-$2.po" dir="$out/prog/locale/$1/LC_MESSAGES"
  {
    printf 'msgid ""\nmsgstr ""\n'
    printf '"%s\\n"\n' "Project-Id-Version: kx translation tests" \
      "PO-Revision-Date: 2024-01-01 00:00+0000" "Last-Translator: kx tests" \
      "Language-Team: kx tests" "Language: $lang" "MIME-Version: 1.0" \
      "Content-Type: text/plain; charset=CP1252" "Content-Transfer-Encoding: 8bit"
    while IFS='|' read -r id str; do
      printf '\nmsgid "%s"\nmsgstr "%s"\n' "$id" "$str"
    done
  } | iconv -f UTF-8 -t CP1252 > "$po"
  mkdir -p "$dir"
  msgfmt --check -o "$dir/$domain.mo" "$po"
}

# Italian, domain "install": the texts of a small form, and translations of
# texts that must never be translated (a Name, a HelpKeyword, a Category, an
# ImeName) to prove that the rules hold.
catalogue it install <<'PO'
Install|Installa
Cancel|Annulla
Close the installer|Chiudi l'installazione
First line|Prima riga
Third line|Terza riga
Yes|Sì
btnInstall|NOME-TRADOTTO
install.help|AIUTO-TRADOTTO
Files|CATEGORIA-TRADOTTA
Italian IME|IME-TRADOTTO
No|No (install)
PO

# Italian, domain "kx": other translations of the same texts.
catalogue it kx <<'PO'
Install|Avvia
Cancel|Esci
Close the installer|Chiudi
Yes|Sì (kx)
PO

catalogue de install <<'PO'
Install|Installieren
Cancel|Abbrechen
Close the installer|Installation schließen
PO

# French lacks "Cancel" and "Close the installer".
catalogue fr install <<'PO'
Install|Installer
PO

# A language with and without a territory, for the two-letter fallback.
catalogue pt install <<'PO'
Install|Instalar (pt)
PO
catalogue pt_BR install <<'PO'
Install|Instalar (pt_BR)
PO
