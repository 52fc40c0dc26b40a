#!/usr/bin/env bash
# Sets up a Debian 12 machine for twostar, builds it, and then either starts
# the program ("run") or runs every test ("test", the Windows programs under
# Wine included). "windows" builds and tests only the Windows programs;
# "windows-zip" builds them and makes the two Windows downloads.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libboost-regex-dev nlohmann-json3-dev
          libgtest-dev libbenchmark-dev fonts-wqy-microhei
          desktop-file-utils appstream dpkg-dev)

# The Windows programs: MinGW-w64 cross compilers, and Wine with its 32-bit
# part (from Debian's i386 architecture) to run and test them here.
windows_packages=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 wine32:i386 xvfb xauth)

sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
      $sudo dpkg --add-architecture i386
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Builds and tests the Windows programs of both architectures under Wine;
# with "zip" also makes the two downloads.
windows() {
  install_missing "${windows_packages[@]}"
  bash scripts/windows-deps.sh
  for preset in windows-x86 windows-x64; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    if [ "${1:-}" = zip ]; then
      cpack --preset "$preset"
    else
      ctest --preset "$preset" -j2
    fi
  done
}

install_missing "${packages[@]}"

if [ "$mode" = windows ] || [ "$mode" = windows-zip ]; then
  windows "$([ "$mode" = windows-zip ] && echo zip)"
  [ "$mode" = windows-zip ] && ls -l build-win32/twostar-*-windows-x86.zip build-win64/twostar-*-windows-x86-64.zip
  exit 0
fi

cmake --preset default >/dev/null
cmake --build --preset default

case "$mode" in
  run)
    if [ -x build/bin/twostar ]; then
      exec build/bin/twostar
    fi
    exec build/bin/twostar-cli examples/typical.json
    ;;
  test)
    ctest --preset default
    # The Windows programs, built with MinGW-w64 and tested under Wine.
    windows
    # The same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
    cmake --preset sanitize >/dev/null
    cmake --build --preset sanitize
    ctest --preset sanitize
    # Static checks, where clang-tidy is installed.
    if command -v clang-tidy >/dev/null; then
      bash scripts/clang-tidy.sh
      echo "clang-tidy: no findings"
    fi
    # A short run of every fuzz target, where clang and its fuzzer runtime are installed.
    if command -v clang++-14 >/dev/null && ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
      cmake --preset fuzz >/dev/null
      cmake --build --preset fuzz
      for target in engine condition_file radix skin_block history; do
        work=build-fuzz/corpus/$target
        mkdir -p "$work"
        echo "Fuzzing $target for ${TWOSTAR_FUZZ_SECONDS:-60} s"
        build-fuzz/bin/fuzz_$target "$work" fuzz/corpus/$target -max_total_time="${TWOSTAR_FUZZ_SECONDS:-60}" \
          -artifact_prefix=build-fuzz/ -print_final_stats=1 2>&1 | grep -E '^(stat::number_of_executed_units|Done)|ERROR|SUMMARY'
        [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "fuzz_$target found a fault; see build-fuzz/" >&2; exit 1; }
      done
    else
      echo "clang++-14 or its fuzzer runtime is missing: fuzz targets skipped"
    fi
    ;;
  *)
    echo "usage: $0 [run|test|windows|windows-zip]" >&2
    exit 2
    ;;
esac
