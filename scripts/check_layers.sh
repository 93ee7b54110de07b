#!/usr/bin/env bash
# The include rules of the product, checked by text over every folder (the build's include roots
# keep the first rule too, but only for files it compiles):
#  1. A lower layer never includes a higher one: platform <- ledger <- ui <- app. Tests and the
#     benchmark sit on top and may include anything.
#  2. Each feature folder has one public header named after it (ledger/book/book.h). Above the
#     ledger, a header of another folder is reached only through that folder's public header:
#     ui/ and app/ include ledger/<folder>/<folder>.h and ui/<folder>/<folder>.h and nothing else
#     of them, and of the platform only the toolkit seam's public header.
#  3. Inside the ledger (one library behind one door) and inside the platform, folders may name
#     each other's headers, but never a header of the layer above.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
fail() {
    echo "$1"
    echo "$2"
    status=1
}
sources() { find "$1" -name '*.h' -o -name '*.cpp' | sort; }

# Rule 1.
check_lower() {
    local layer=$1 forbidden=$2 found
    found=$(sources "$layer" | xargs grep -nE "#include \"($forbidden)/" || true)
    [ -z "$found" ] || fail "$layer/ must not include $forbidden/:" "$found"
}
check_lower platform "ledger|ui|app|tests|bench"
check_lower ledger "ui|app|tests|bench"
check_lower ui "app|tests|bench"
check_lower app "tests|bench"

# Rule 2: every include of ledger/, ui/ or platform/ from ui/ and app/ that crosses into another
# folder must name that folder's public header.
for layer in ui app; do
    while IFS= read -r file; do
        own=$(dirname "$file")
        while IFS= read -r line; do
            path=${line#*#include \"}
            path=${path%%\"*}
            folder=$(dirname "$path")
            [ "$folder" = "$own" ] && continue
            public="$folder/$(basename "$folder").h"
            if [ "$path" != "$public" ] || [ "$folder" = "platform/engine" ]; then
                fail "$file: $path is not the public header of $folder/ (or not reachable from $layer/):" "  $line"
            fi
        done < <(grep -E '^#include "(ledger|ui|platform)/' "$file" || true)
    done < <(sources "$layer")
done

# Every feature folder has its public header.
for folder in platform/* ledger/* ui/*; do
    [ -d "$folder" ] || continue
    [ -f "$folder/$(basename "$folder").h" ] || fail "$folder/ has no public header $(basename "$folder").h" ""
done
# No source lies loose beside the feature folders of a layer that has them.
for layer in platform ledger ui; do
    loose=$(find "$layer" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) | sort)
    [ -z "$loose" ] || fail "$layer/ keeps its sources in feature folders; move these:" "$loose"
done
[ $status -eq 0 ] && echo "layers: no lower layer includes a higher one; above the ledger only public headers"
exit $status
