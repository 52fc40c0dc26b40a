#!/usr/bin/env bash
# Prepares build-deps/mingw/include for the Windows cross builds: the
# header-only Boost.Regex of Debian's libboost1.81-dev (standalone: it needs no
# other part of Boost) and nlohmann-json from the build machine. Debian's
# Boost 1.74 has no header-only Regex and 1.81-dev cannot be installed beside
# it, so the package is only unpacked here.
set -euo pipefail
cd "$(dirname "$0")/.."

deps=build-deps/mingw
stamp=$deps/.complete-2
[ -f "$stamp" ] && exit 0

rm -rf "$deps" build-deps/download
mkdir -p "$deps/include" build-deps/download
fetch() { (cd build-deps/download && apt-get download -q libboost1.81-dev 2>&1 | grep -v '^W: Download is performed unsandboxed' || true); }
fetch
if ! ls build-deps/download/libboost1.81-dev_*.deb >/dev/null 2>&1; then
  # No package lists yet on this machine.
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  fetch
fi
deb=$(ls build-deps/download/libboost1.81-dev_*.deb)
dpkg-deb --fsys-tarfile "$deb" | tar -x -C build-deps/download --wildcards './usr/include/boost/regex*' './usr/include/boost/cregex.hpp'
mkdir -p "$deps/include/boost"
cp -r build-deps/download/usr/include/boost/. "$deps/include/boost/"
cp -r /usr/include/nlohmann "$deps/include/"
rm -rf build-deps/download
touch "$stamp"
echo "Windows dependencies ready in $deps"
