#!/usr/bin/env bash
# Fails when a lower layer includes a higher one: platform <- ledger <- ui <- app. Tests and the
# benchmark sit on top and may include anything.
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
[ $status -eq 0 ] && echo "layers: no lower layer includes a higher one"
exit $status
