#!/bin/bash
# Two clean builds of the same sources in two folders of different names and
# depths give byte-identical game trees: nothing of the build machine's
# folder (nor the time of the build) gets into what ships. Only the game
# tree's targets are built, so the check takes seconds.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/same_game_tree.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The sources as they are now: the tracked files (and new ones not yet
# ignored) of a checkout, else the whole tree without its builds.
copy_sources() {
    mkdir -p "$1"
    if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        (cd "$root" && git ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
            tar --null -T - -cf -) | tar -xf - -C "$1"
    else
        (cd "$root" && tar --exclude=./build -cf - .) | tar -xf - -C "$1"
    fi
}

build() {
    copy_sources "$1"
    if ! (cd "$1" && cmake --preset win32 >"$work/configure.log" 2>&1 &&
          cmake --build build/win32 --target game_tree -j "$(nproc)" >"$work/build.log" 2>&1); then
        cat "$work/configure.log" "$work/build.log"
        echo "FAIL building in $1"
        exit 1
    fi
}

first="$work/a/src"
second="$work/another/much/longer/folder/src"
build "$first"
build "$second"

failures=0
files=$(cd "$first/build/game" && find . -type f | sort)
[ -n "$files" ] || { echo "FAIL empty game tree"; exit 1; }
if [ "$files" != "$(cd "$second/build/game" && find . -type f | sort)" ]; then
    echo "FAIL the two game trees hold different files"
    failures=1
fi
for f in $files; do
    if ! cmp -s "$first/build/game/$f" "$second/build/game/$f"; then
        echo "FAIL $f differs in $(cmp -l "$first/build/game/$f" "$second/build/game/$f" 2>/dev/null | wc -l) bytes," \
             "first at byte $(cmp "$first/build/game/$f" "$second/build/game/$f" | awk '{ print $5 }' | tr -d ,)"
        failures=$((failures + 1))
    fi
    if grep -qaF "$work" "$first/build/game/$f"; then
        echo "FAIL $f holds the build folder $first"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "same game tree: $(echo "$files" | wc -l) files"
exit $((failures > 0))
