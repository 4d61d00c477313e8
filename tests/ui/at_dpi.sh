#!/usr/bin/env bash
# Runs a Windows test program with the screen at another resolution: the
# prefix's LogPixels is set for the run (a Wine program reads it when it
# starts) and put back afterwards, so no other test may run meanwhile (the
# CTest entries are RUN_SERIAL). The program is told the resolution in
# KX_EXPECT_PPI and fails when its screen has another.
#
#   bash at_dpi.sh DPI PROGRAM [ARGS...]
set -euo pipefail
dpi=${1:?usage: at_dpi.sh DPI PROGRAM [ARGS...]}
shift
key='HKCU\Control Panel\Desktop'
before=$(wine reg query "$key" /v LogPixels 2>/dev/null | tr -d '\r' | awk '$1 == "LogPixels" {print $3}' || true)

restore() {
  if [ -n "$before" ]; then
    wine reg add "$key" /v LogPixels /t REG_DWORD /d $((before)) /f >/dev/null 2>&1
  else
    wine reg delete "$key" /v LogPixels /f >/dev/null 2>&1
  fi
}
trap restore EXIT
trap 'exit 1' INT TERM

wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
KX_EXPECT_PPI=$dpi wine "$@"
