#!/usr/bin/env bash
# Makes, with msgfmt, the Italian catalogue a translator puts beside a
# program named KX6Setup.exe: LOCALEDIR/it/LC_MESSAGES/KX6Setup.mo. It
# translates some of the message box's button captions and leaves the others.
# The texts are written here in UTF-8 and stored in Windows-1252.
set -euo pipefail
locale=${1:?usage: box_catalogue.sh LOCALEDIR}
dir="$locale/it/LC_MESSAGES"
rm -rf "$locale"
mkdir -p "$dir"
po="$dir/KX6Setup.po"
iconv -f UTF-8 -t CP1252 > "$po" <<'PO'
msgid ""
msgstr ""
"Project-Id-Version: kx message box tests\n"
"PO-Revision-Date: 2024-01-01 00:00+0000\n"
"Last-Translator: kx tests\n"
"Language-Team: kx tests\n"
"Language: it\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=CP1252\n"
"Content-Transfer-Encoding: 8bit\n"

msgid "&Ok"
msgstr "&Va bene"

msgid "&Si"
msgstr "&Sì"

msgid "&No"
msgstr "N&o"

# Longer than the button's design width holds, as a German catalogue has it.
msgid "&Riprova"
msgstr "&Wiederholen"
PO
msgfmt --check -o "$dir/KX6Setup.mo" "$po"
rm -f "$po"
