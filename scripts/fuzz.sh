#!/usr/bin/env bash
# Fuzzes for a bounded time in all: the ledger open (half the time, seeds in fuzz/corpus), then the
# CSV parser and the .xlsx and .xls readers of the import (a third of the rest each, seeds in
# fuzz/corpus-csv, fuzz/corpus-xlsx and fuzz/corpus-xls). Usage: scripts/fuzz.sh [seconds,
# default 45]. Exits non-zero when a fuzzer finds a fault; the input that caused it is left in
# the build folder's fuzz-findings/.
set -euo pipefail
seconds=${1:-45}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANDEL_FUZZ_BUILD:-$root/build-fuzz}

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANDEL_FUZZ=ON ${CCACHE_BASEDIR:+-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache} >/dev/null
cmake --build "$build" --target fuzz_open_ledger fuzz_csv_parser fuzz_xlsx_reader fuzz_xls_reader -j"$(nproc)"

# The fuzzer adds what it learns to a working copy; the committed seeds stay as they are.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/ledger" "$work/csv" "$work/xlsx" "$work/xls"
cp "$root"/fuzz/corpus/* "$work/ledger"/
cp "$root"/fuzz/corpus-csv/* "$work/csv"/
cp "$root"/fuzz/corpus-xlsx/* "$work/xlsx"/
cp "$root"/fuzz/corpus-xls/* "$work/xls"/
mkdir -p "$build/fuzz-findings"
export ASAN_OPTIONS="abort_on_error=1"
# Each input goes through a file; memory-backed files keep the executions quick.
[ -w /dev/shm ] && export TMPDIR=/dev/shm
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ledger_seconds=$(( (seconds + 1) / 2 ))
reader_seconds=$(( (seconds - ledger_seconds + 2) / 3 ))
[ "$reader_seconds" -lt 1 ] && reader_seconds=1
"$build/fuzz/fuzz_open_ledger" -max_total_time="$ledger_seconds" -max_len=16384 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/" "$work/ledger"
"$build/fuzz/fuzz_csv_parser" -max_total_time="$reader_seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/csv-" "$work/csv"
"$build/fuzz/fuzz_xlsx_reader" -max_total_time="$reader_seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/xlsx-" "$work/xlsx"
LSAN_OPTIONS="suppressions=$root/fuzz/lsan-freexl.supp" \
"$build/fuzz/fuzz_xls_reader" -max_total_time="$reader_seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/xls-" "$work/xls"
