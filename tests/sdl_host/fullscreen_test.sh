#!/usr/bin/env bash
# Full screen on an X server without a window manager: the game's window covers the display, and
# the title's picture fills it with its 4:3 aspect kept (bars left and right on a wider display,
# above and below on a taller one). Skips (exit 77) where no display server can be started.
# fullscreen_test.sh GAME DATA SCREEN_EXTENT WIDTHxHEIGHT
set -u
game=$1
extent=$3
size=$4
width=${size%x*}
height=${size#*x}

source "$(dirname "${BASH_SOURCE[0]}")/game_session.sh"
start_private_display "${size}x24"
prepare_game "$2" $'difficulty=1\nscreen=2\nsound=0'
start_game game
wait_for_window
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
grep -q "Position: 0,0 " <<<"$geometry" || fail "the window is not at the display's corner"
grep -q "Geometry: ${width}x${height}\$" <<<"$geometry" || fail "the window is not ${width}x${height}"

# Where a 4:3 picture lies when scaled to fit the display.
picture_width=$((height * 4 / 3 < width ? height * 4 / 3 : width))
picture_height=$((picture_width * 3 / 4))
left=$(((width - picture_width) / 2))
top=$(((height - picture_height) / 2))
wait_for_title "$left" "$top" $((left + picture_width - 1)) "$picture_height"
