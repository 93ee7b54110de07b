#!/usr/bin/env bash
# Builds the benchmark program and the program itself in a Release build and runs the benchmark.
# Extra arguments are ledger sizes (default 1000 10000 100000; a million is opt-in:
# bash scripts/bench.sh 1000000) and --huge-remark (a launch on a ledger whose one entry has a
# 64 MB remark). Prints "bench <name> records=<N> median_ms=<x>" lines, the peak memory per size,
# and the whole-process figures "bench process" and "bench process_rss".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)" --target orvandel_bench orvandel
exec build-bench/bench/orvandel_bench "$@"
