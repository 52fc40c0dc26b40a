#!/bin/sh
# Starts twostar.exe from a fresh folder under Wine on a virtual X display,
# drives it with twostar_smoke_driver.exe, and takes a screenshot of the
# window with the result shown (WORK-FOLDER/smoke.png).
#   smoke.sh WINE-RUN TWOSTAR.EXE DRIVER.EXE WORK-FOLDER
set -u
run=$1 exe=$2 driver=$3 work=$4
rm -rf "$work"
mkdir -p "$work/app"
cp "$exe" "$work/app/"
export run driver work
xvfb-run -a -s '-screen 0 1280x800x24' sh -c '
  "$run" "$work/app/twostar.exe" &
  program=$!
  folder=$("$run" winepath -w "$work/app" 2>/dev/null)
  "$run" "$driver" "$folder" >"$work/driver.out" 2>&1 &
  driver=$!
  for i in $(seq 1 180); do
    grep -q "^result:\|smoke: FAIL" "$work/driver.out" && break
    sleep 0.5
  done
  sleep 1
  command -v import >/dev/null && import -window root "$work/smoke.png"
  touch "$work/shot-taken"
  wait $driver
  # The driver closes the window; a program still there after that is ended.
  for i in $(seq 1 20); do kill -0 $program 2>/dev/null || break; sleep 0.5; done
  kill $program 2>/dev/null
  wait $program
'
cat "$work/driver.out"
