#!/usr/bin/env bash
# Builds the Debian package (build-package/orvandel_<version>_<arch>.deb) with CPack, its
# dependencies found by dpkg-shlibdeps, and checks it with lintian. Install it with
#   sudo apt install ./build-package/orvandel_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh dpkg-dev file lintian

# Debian's own compiler and linker hardening flags, as its packages are built with, all of them.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
export CPPFLAGS="$(dpkg-buildflags --get CPPFLAGS)"
export CFLAGS="$(dpkg-buildflags --get CFLAGS) $CPPFLAGS"
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"

build=build-package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target orvandel
rm -f "$build"/orvandel_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/orvandel_*.deb)
lintian --fail-on error --display-info "$deb"
echo "Package: $deb"
