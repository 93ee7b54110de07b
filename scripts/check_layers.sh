#!/usr/bin/env bash
# Fails when a lower layer includes a higher one: platform <- ledger <- ui <- app. Tests and the
# benchmark sit on top and may include anything. Above the ledger, only the toolkit seam of the
# platform may be included.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
check() {
    local layer=$1 forbidden=$2
    local found
    found=$(grep -nE "#include \"($forbidden)/" "$layer"/*.h "$layer"/*.cpp 2>/dev/null || true)
    if [ -n "$found" ]; then
        echo "$layer/ must not include $forbidden/:"
        echo "$found"
        status=1
    fi
}
check platform "ledger|ui|app|tests|bench"
check ledger "ui|app|tests|bench"
check ui "app|tests|bench"
check app "tests|bench"
# Above the ledger, the platform is reached only through the toolkit seam: the ledger is the one door.
for layer in ui app; do
    found=$(grep -nE '#include "platform/' "$layer"/*.h "$layer"/*.cpp 2>/dev/null |
        grep -vE '#include "platform/(window_toolkit|qt_toolkit)\.h"' || true)
    if [ -n "$found" ]; then
        echo "$layer/ must not include platform/ headers other than the toolkit seam:"
        echo "$found"
        status=1
    fi
done
# What lies behind the ledger's door (its engine, change guard, emitting side of the change
# channel and the backups on the engine) is for the ledger layer's own code.
for layer in ui app; do
    found=$(grep -nE '#include "ledger/ledger_internal\.h"' "$layer"/*.h "$layer"/*.cpp 2>/dev/null || true)
    if [ -n "$found" ]; then
        echo "$layer/ must not include ledger/ledger_internal.h:"
        echo "$found"
        status=1
    fi
done
[ $status -eq 0 ] && echo "layers: no lower layer includes a higher one"
exit $status
