#!/usr/bin/env bash
# Sets up, builds and runs every test: the suite, the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a bounded fuzzing run. The ordinary suite also builds the Debian
# package once and checks it (lintian, the menu entry, the metadata, the unpacked program).
# Exits non-zero when anything fails.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh clang-14 libclang-rt-14-dev desktop-file-utils appstream lintian dpkg-dev file ccache || exit 1

# Rebuilds on the same machine (another clone included) reuse what was compiled before: paths are
# taken relative to the clone, so a fresh clone hits the cache of the last one.
export CCACHE_BASEDIR="$PWD"
launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

jobs=$(nproc)
status=0
step() { echo; echo "== $*"; }

step "build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null || exit 1
cmake --build build -j"$jobs" || exit 1

step "build with sanitizers"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANDEL_SANITIZE=ON "${launcher[@]}" >/dev/null || exit 1
cmake --build build-sanitize -j"$jobs" || exit 1

if [ -f scripts/fuzz.sh ]; then
    step "fuzzing"
    bash scripts/fuzz.sh 45 || status=1
fi

step "tests under sanitizers"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-sanitize && ctest --output-on-failure -j"$jobs") || status=1

step "tests"
(cd build && ctest --output-on-failure -j"$jobs") || status=1
exit $status
