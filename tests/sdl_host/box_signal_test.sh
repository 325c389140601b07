#!/usr/bin/env bash
# A message box does not outlive a request to end: a second start of the game shows the
# single-instance box, and SIGTERM, SIGINT or SIGHUP sent to it then ends it within a second with
# status 128 + the signal's number, its box gone with it. The first game, playing, takes SIGTERM
# as a close request and ends with 0. Skips (exit 77) where no display server can be started.
set -u
game=$1
data=$2

source "$(dirname "${BASH_SOURCE[0]}")/../support/private_display.sh"
start_private_display 800x600x24

mkdir -p "$work/game"
if [ -d "$data" ]; then cp -r "$data/." "$work/game/"; fi
mkdir -p "$work/game/dat"
printf '[option]\ndifficulty=1\nscreen=2\nsound=0\n' >"$work/game/dat/opt.dat"

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Job control: the games are started with SIGINT as a terminal leaves it, not ignored as a
# script's background commands are.
set -m
start_game() {
    (cd "$work/game" && SDL_AUDIODRIVER=dummy exec "$game") >"$work/$1.log" 2>&1 &
    children+=($!)
}

# The box's window, by its caption (xdotool's search by name does not see SDL's box windows).
find_box() {
    local w
    for w in $(xdotool search --onlyvisible --class '' 2>/dev/null); do
        if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Project_Tollan ]; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do
        echo "--- $(basename "$log")"
        cat "$log"
    done
    exit 1
}

start_game first
first=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Lets Play Game!$' 2>/dev/null | head -n1)
[ -n "$window" ] || fail "the first game's window did not appear"

for case in TERM:143 INT:130 HUP:129; do
    signal=${case%:*}
    expected=${case#*:}
    start_game "second_$signal"
    second=$!
    box=
    for _ in $(seq 600); do
        box=$(find_box) && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "the second start showed no box"
    kill -s "$signal" "$second"
    ended=no
    for _ in $(seq 10); do
        if ! kill -0 "$second" 2>/dev/null; then
            ended=yes
            break
        fi
        sleep 0.1
    done
    [ "$ended" = yes ] || fail "SIG$signal did not end the game showing a box within a second"
    wait "$second"
    code=$?
    [ "$code" -eq "$expected" ] || fail "SIG$signal ended the game with $code, not $expected"
    sleep 0.3
    if find_box >/dev/null; then
        fail "the box stayed after SIG$signal ended the game"
    fi
    echo "SIG$signal at the box: ended with $code, box gone"
done

kill -s TERM "$first"
for _ in $(seq 100); do
    kill -0 "$first" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$first" 2>/dev/null && fail "SIGTERM did not end the playing game within 10 s"
wait "$first"
code=$?
[ "$code" -eq 0 ] || fail "SIGTERM ended the playing game with $code, not 0"
echo "SIGTERM while playing: the game closed with 0"
