#!/bin/bash
# scripts/run --pad as a new user tries it: keys typed in its terminal move
# the virtual pad, and "Dynamic Shadows" switched with them alone (Up to the
# tab strip, Right twice to the Detail Level page, Down into its options,
# Enter) is stored. The terminal is a pseudo-terminal of script(1).
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
export GAMECFG_BUILD_ROOT="${GAMECFG_BUILD_ROOT:-$root/build}"
# A prefix of its own (kept, as scripts/run keeps its own), and a private
# Xvfb: nothing of the player's run is touched but build/screenshot.png.
export GAMECFG_WINEPREFIX="$GAMECFG_BUILD_ROOT/wineprefix-run-pad-test"
unset DISPLAY GAMECFG_DISPLAY WAYLAND_DISPLAY
# Run beside the native tests: only the Windows build is looked at (and
# is up to date), not the native one whose tests are running.
export GAMECFG_PRESETS=win32
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$work"' EXIT
mkfifo "$work/keys"
script -qfec "$root/scripts/run --pad" /dev/null <"$work/keys" >"$work/out" 2>&1 &
run=$!
exec 3>"$work/keys"

shadows() {
    WINEPREFIX="$GAMECFG_WINEPREFIX" WINEDEBUG=-all timeout 60 wine reg query 'HKLM\Software\Vornhale\Ostrelle' \
        /v 'Dynamic Shadows' 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_DWORD[[:space:]]*//p'
}

ready=
for _ in $(seq 1 600); do
    grep -q 'the virtual pad' "$work/out" && { ready=1; break; }
    kill -0 $run 2>/dev/null || break
    sleep 0.5
done
if [ -z "$ready" ]; then
    fail "scripts/run --pad did not offer the pad"
    cat "$work/out"
else
    sleep 1
    before=$(shadows)
    for key in $'\e[A' $'\e[C' $'\e[C' $'\e[B' $'\r'; do
        printf '%s' "$key" >&3
        sleep 1
    done
    after=
    for _ in $(seq 1 20); do
        after=$(shadows)
        [ -n "$after" ] && [ "$after" != "$before" ] && break
        sleep 0.5
    done
    [ -n "$before" ] && [ -n "$after" ] && [ "$after" != "$before" ] || fail "\"Dynamic Shadows\" not switched from the pad: \"$before\" then \"$after\""
    printf 'q' >&3
fi
exec 3>&-
for _ in $(seq 1 60); do kill -0 $run 2>/dev/null || break; sleep 0.5; done
if kill -0 $run 2>/dev/null; then
    fail "scripts/run --pad did not end with q"
    kill $run 2>/dev/null
fi
wait $run 2>/dev/null
[ $failures -eq 0 ] && echo "ok   run with the virtual pad (Dynamic Shadows $before, then $after)"
exit $((failures > 0))
