#!/bin/bash
# Starts build/game/config/gamecfg.exe as a player would, clicks and types on
# its real window, and checks the registry and the files afterwards.
set -u
game="$1"
root=$(cd "$(dirname "$0")/../.." && pwd)
run="$root/scripts/wine-run"
export WINEDLLOVERRIDES="mscoree,mshtml=;d3d8,dsound,dinput8=b"
failures=0
launcher=

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

reg_value() {  # name -> "TYPE DATA" as reg query prints it, or nothing
    WINE_RUN_TIMEOUT=60 "$run" reg query 'HKLM\Software\Vornhale\Ostrelle' /v "$1" 2>/dev/null \
        | tr -d '\r' | awk -v n="$1" 'index($0, n) { sub(".*" n "[ \t]+", ""); print }'
}

start_launcher() {
    (cd "$game/config" && WINE_RUN_TIMEOUT=120 "$run" gamecfg.exe) &
    launcher=$!
    window=
    for _ in $(seq 1 300); do
        window=$(xdotool search --name '^Game Configuration$' 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { fail "no Game Configuration window"; return 1; }
    sleep 1
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    eval "$(xdotool getwindowgeometry --shell "$window")"
}

# Client point (x, y) of the main window: Wine draws the frame itself, so the
# client area starts below its caption.
click_client() {
    local frame_x=3 frame_y=22
    xdotool mousemove $((X + frame_x + $1)) $((Y + frame_y + $2)) click 1
}

wait_launcher() {  # -> exit code, or 124 after 30 s
    for _ in $(seq 1 300); do
        if ! kill -0 "$launcher" 2>/dev/null; then
            wait "$launcher"
            return $?
        fi
        sleep 0.1
    done
    kill "$launcher" 2>/dev/null
    return 124
}

echo "== first start without settings, then Escape"
WINE_RUN_TIMEOUT=60 "$run" reg delete 'HKLM\Software\Vornhale' /f >/dev/null 2>&1
start_launcher || exit 1
[ "$X" -eq 282 ] && [ "$Y" -eq 277 ] || fail "window at $X,$Y, not centred at 282,277"
xdotool key Escape
wait_launcher; code=$?
[ $code -eq 0 ] || fail "Escape ended with code $code"
[ -n "$(reg_value Language)" ] || fail "first start left no \"Language\" value"

echo "== Run Game starts the game beside the launcher"
rm -f "$game/trundle.log"
start_launcher || exit 1
click_client 410 60   # "Run Game"
for _ in $(seq 1 100); do [ -f "$game/trundle.log" ] && break; sleep 0.1; done
if [ -f "$game/trundle.log" ]; then
    grep -q 'trundle started' "$game/trundle.log" || fail "trundle.log: $(cat "$game/trundle.log")"
else
    fail "Run Game did not start ..\\trundle.exe"
fi
kill -0 "$launcher" 2>/dev/null || fail "the launcher ended after Run Game"

echo "== OK saves and ends"
click_client 410 36   # "OK"
wait_launcher; code=$?
[ $code -eq 0 ] || fail "OK ended with code $code"

echo "== the close box ends the launcher too"
start_launcher || exit 1
xdotool key alt+F4
wait_launcher; code=$?
[ $code -eq 0 ] || fail "Alt+F4 ended with code $code"

if [ $failures -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all end-to-end checks passed"
