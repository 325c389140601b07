#!/usr/bin/env bash
# With TOLLAN_WINDOWED=1 the window has the size of the game's picture for the screen option, and
# once resized it shows the picture scaled with its aspect kept. Skips (exit 77) where no display
# server can be started.
# windowed_test.sh GAME DATA SCREEN_EXTENT SCREEN_OPTION WIDTHxHEIGHT
set -u
game=$1
extent=$3
size=$5

source "$(dirname "${BASH_SOURCE[0]}")/game_session.sh"
start_private_display 1024x768x24
prepare_game "$2" "difficulty=1"$'\n'"screen=$4"$'\nsound=0'
start_game game TOLLAN_WINDOWED=1
wait_for_window
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
grep -q "Geometry: ${size}\$" <<<"$geometry" || fail "the window is not $size"

# Resized to a square, the window shows the 4:3 picture over its whole width, centred.
xdotool windowsize --sync "$window" 400 400 || fail "the window could not be resized"
read -r x y < <(xdotool getwindowgeometry "$window" |
    sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
wait_for_title "$x" $((y + 50)) $((x + 399)) 300
