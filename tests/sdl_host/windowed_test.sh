#!/usr/bin/env bash
# With TOLLAN_WINDOWED=1 the window has the size of the game's picture for the screen option, and
# once resized it shows the picture scaled with its aspect kept. Skips (exit 77) where no display
# server can be started.
# windowed_test.sh GAME DATA SCREEN_EXTENT SCREEN_OPTION WIDTHxHEIGHT
set -u
game=$1
data=$2
extent=$3
option=$4
size=$5

source "$(dirname "${BASH_SOURCE[0]}")/../support/private_display.sh"
start_private_display 1024x768x24

mkdir -p "$work/game"
if [ -d "$data" ]; then cp -r "$data/." "$work/game/"; fi
mkdir -p "$work/game/dat"
printf '[option]\ndifficulty=1\nscreen=%s\nsound=0\n' "$option" >"$work/game/dat/opt.dat"

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$work/game" && TOLLAN_WINDOWED=1 SDL_AUDIODRIVER=dummy exec "$game") >"$work/game.log" 2>&1 &
game_pid=$!
children+=("$game_pid")

fail() {
    echo "FAIL: $*"
    cat "$work/game.log"
    exit 1
}

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Lets Play Game!$' 2>/dev/null | head -n1)
[ -n "$window" ] || fail "the game's window did not appear"
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
grep -q "Geometry: ${size}\$" <<<"$geometry" || fail "the window is not $size"

# Resized to a square, the window shows the 4:3 picture over its whole width, centred.
xdotool windowsize --sync "$window" 400 400 || fail "the window could not be resized"
read -r x y < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }
seen=none
for _ in $(seq 120); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
    seen=$("$extent")
    read -r l t r b <<<"$seen"
    # The title's picture reaches its left, right and top edges; its lowest rows are nearly black.
    if [ "$seen" != none ] && near "$l" "$x" && near "$r" $((x + 399)) && near "$t" $((y + 50)) &&
        [ "$b" -ge $((y + 50 + 270)) ] && [ "$b" -le $((y + 351)) ]; then
        echo "the picture covers $seen in the window at $x,$y"
        exit 0
    fi
    sleep 0.5
done
fail "the lit part of the display is $seen, not the picture's place in the window at $x,$y"
