#!/usr/bin/env bash
# Full screen on an X server without a window manager: the game's window covers the display, and
# the title's picture fills it with its 4:3 aspect kept (bars left and right on a wider display,
# above and below on a taller one). Skips (exit 77) where no display server can be started.
# fullscreen_test.sh GAME DATA SCREEN_EXTENT WIDTHxHEIGHT
set -u
game=$1
data=$2
extent=$3
size=$4
width=${size%x*}
height=${size#*x}

source "$(dirname "${BASH_SOURCE[0]}")/../support/private_display.sh"
start_private_display "${size}x24"

mkdir -p "$work/game"
if [ -d "$data" ]; then cp -r "$data/." "$work/game/"; fi
mkdir -p "$work/game/dat"
printf '[option]\ndifficulty=1\nscreen=2\nsound=0\n' >"$work/game/dat/opt.dat"

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$work/game" && exec env -u TOLLAN_WINDOWED SDL_AUDIODRIVER=dummy "$game") \
    >"$work/game.log" 2>&1 &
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
grep -q "Position: 0,0 " <<<"$geometry" || fail "the window is not at the display's corner"
grep -q "Geometry: ${width}x${height}\$" <<<"$geometry" || fail "the window is not ${width}x${height}"

# Where a 4:3 picture lies when scaled to fit the display.
picture_width=$((height * 4 / 3 < width ? height * 4 / 3 : width))
picture_height=$((picture_width * 3 / 4))
left=$(((width - picture_width) / 2))
top=$(((height - picture_height) / 2))
right=$((left + picture_width - 1))
bottom=$((top + picture_height - 1))
echo "expected picture: $left $top $right $bottom"

# The logos stand on black; the title's picture reaches the picture's left, right and top edges
# (its lowest rows are nearly black).
near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }
seen=none
for _ in $(seq 120); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
    seen=$("$extent")
    read -r l t r b <<<"$seen"
    if [ "$seen" != none ] && near "$l" "$left" && near "$t" "$top" && near "$r" "$right" &&
        [ "$b" -ge $((top + picture_height * 9 / 10)) ] && [ "$b" -le $((bottom + 2)) ]; then
        echo "the picture covers $seen"
        exit 0
    fi
    sleep 0.5
done
fail "the lit part of the display is $seen, not the picture's place $left $top $right $bottom"
