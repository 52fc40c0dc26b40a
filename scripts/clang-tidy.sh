#!/usr/bin/env bash
# Runs clang-tidy with the checked-in .clang-tidy over the project's own sources
# that the default (Linux) build compiles, using its compile commands. Exits
# non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/compile_commands.json ] || cmake --preset default >/dev/null
cmake --build --preset default >/dev/null
# The Windows-only sources are not in the Linux build; they are checked by the
# MinGW builds' -Werror.
files=()
while IFS= read -r f; do
  grep -qF "\"file\": \"$PWD/$f\"" build/compile_commands.json && files+=("$f")
done < <(git ls-files 'engine/*.cpp' 'conditions/*.cpp' 'history/*.cpp' 'storage/*.cpp' 'cli/*.cpp' 'panel/*.cpp' \
                      'qt/*.cpp' 'skin/*.cpp' 'app/*.cpp')
# GCC-only flags in the compile commands are unknown to clang.
clang-tidy -p build --quiet --extra-arg=-Wno-unknown-warning-option "${files[@]}"
