#!/usr/bin/env bash
# Fuzzes the ledger open for a bounded time, starting from the seed corpus in fuzz/corpus.
# Usage: scripts/fuzz.sh [seconds, default 45]. Exits non-zero when the fuzzer finds a fault;
# the input that caused it is left in the build folder's fuzz-findings/.
set -euo pipefail
seconds=${1:-45}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANDEL_FUZZ_BUILD:-$root/build-fuzz}

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANDEL_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_open_ledger -j"$(nproc)"

# The fuzzer adds what it learns to a working copy; the committed seeds stay as they are.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/fuzz/corpus/* "$work"/
mkdir -p "$build/fuzz-findings"
export ASAN_OPTIONS="abort_on_error=1"
# Each input goes through a file; memory-backed files keep the executions quick.
[ -w /dev/shm ] && export TMPDIR=/dev/shm
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build/fuzz/fuzz_open_ledger" -max_total_time="$seconds" -max_len=16384 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/" "$work"
