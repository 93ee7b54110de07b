#!/usr/bin/env bash
# Sets up, builds and starts Orvandel. The ledger lives in date/savedat.edb beside the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target orvandel
exec build/app/orvandel
