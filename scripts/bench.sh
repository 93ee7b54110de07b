#!/usr/bin/env bash
# Builds the benchmark program in a Release build and runs it. Extra arguments are ledger sizes
# (default 1000 10000 100000). Prints "bench <name> records=<N> median_ms=<x>" lines and the
# peak memory per size.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)" --target orvandel_bench
exec build-bench/bench/orvandel_bench "$@"
