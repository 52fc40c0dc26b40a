#!/bin/sh
# Screenshots of twostar.exe's three pages under Wine at each DPI given, on a
# virtual X display: OUT-FOLDER/twostar-DPI-N.png for page N (0 二星做号,
# 1 方案与分析, 2 历史与回测). Wine's LogPixels is set for each run and removed
# afterwards.
#   shots.sh WINE-RUN-X11 TWOSTAR.EXE SHOT-DRIVER.EXE OUT-FOLDER DPI...
set -u
run=$1 exe=$2 driver=$3 out=$4
shift 4
key='HKCU\Control Panel\Desktop'
restore() { "$run" reg delete "$key" /v LogPixels /f >/dev/null 2>&1; }
trap restore EXIT
mkdir -p "$out"
for dpi in "$@"; do
  "$run" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  work=$(mktemp -d)
  cp "$exe" "$work/"
  export run driver work out dpi
  # A Wine already running keeps the size of the screen it started on.
  WINEPREFIX=$(sed -n "s/^export WINEPREFIX='\([^']*\)'.*/\1/p" "$run") wineserver -k 2>/dev/null
  xvfb-run -a -s '-screen 0 2000x1300x24' sh -c '
    "$run" "$work/twostar.exe" &
    program=$!
    for page in 0 1 2; do
      "$run" "$driver" $page
      sleep 2
      import -window root -trim "$out/twostar-$dpi-$page.png"
    done
    kill $program
    wait $program 2>/dev/null
  '
  rm -rf "$work"
done
