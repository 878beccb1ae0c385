#!/bin/sh
# Fails, naming each file and line, when a build file, test or script of the checkout names a folder
# beside the checkout: a fresh clone has nothing beside it, so what passes with such a folder passes only here.
cd "$(dirname "$0")/.."
here=$(pwd)
parent=$(dirname "$here")
names=shared
for d in "$parent"/*/ "$parent"/.[!.]*/; do
    [ -d "$d" ] || continue
    n=$(basename "$d")
    [ "$parent/$n" = "$here" ] || names="$names $n"
done
set --
for n in $names; do set -- "$@" -e "\.\./$n\([/\"' ]\|$\)" -e "$parent/$n\([/\"' ]\|$\)"; done
files() {
    git ls-files -- 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake' 'Makefile' 'tests/*' 'tools/*' '.ci/*' '*.sh' '*.py' 2>/dev/null ||
        find . -path ./build -prune -o -type f \( -name CMakeLists.txt -o -name '*.cmake' -o -name Makefile -o -path './tests/*' \
            -o -path './tools/*' -o -path './.ci/*' -o -name '*.sh' -o -name '*.py' \) -print | sed 's|^\./||'
}
found=$(files \
    | grep -v -e '^tests/fixtures/realfiles/' -e '^tools/check-standalone.sh$' \
    | while IFS= read -r f; do [ -f "$f" ] && grep -nIH "$@" -- "$f"; done)
if [ -n "$found" ]; then
    echo "These files name a folder beside the checkout ($parent):" >&2
    echo "$found" >&2
    exit 1
fi
exit 0
