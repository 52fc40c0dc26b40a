#!/bin/sh
# Runs a Windows program of the build under Wine at another DPI: Wine's
# LogPixels is set for the run and removed afterwards, and the program finds
# the DPI in TWOSTAR_TEST_DPI.
#   at_dpi.sh WINE-RUN DPI PROGRAM [ARGUMENTS...]
set -u
run=$1 dpi=$2
shift 2
key='HKCU\Control Panel\Desktop'
restore() { "$run" reg delete "$key" /v LogPixels /f >/dev/null 2>&1; }
trap restore EXIT
"$run" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
TWOSTAR_TEST_DPI=$dpi "$run" "$@"
