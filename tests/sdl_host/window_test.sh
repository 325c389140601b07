#!/usr/bin/env bash
# Starts the game under a private Xvfb display, waits for its window, presses Escape and expects
# the process to end with exit code 0. Skips (exit 77) where no display server can be started.
set -u
game=$1

source "$(dirname "${BASH_SOURCE[0]}")/game_session.sh"
start_private_display 800x600x24
prepare_game "$2" $'difficulty=1\nscreen=2\nsound=0'
start_game game
wait_for_window
echo "window $window is open: $(xdotool getwindowname "$window")"

# Press Escape into the window until the game ends: on a busy machine the window may not have
# the keyboard focus yet when the first key arrives.
for _ in $(seq 30); do
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --clearmodifiers Escape 2>/dev/null || true
    for _ in $(seq 10); do
        kill -0 "$game_pid" 2>/dev/null || break 2
        sleep 0.1
    done
done
kill -0 "$game_pid" 2>/dev/null && fail "the game is still running after 30 s of Escape presses"
wait "$game_pid"
code=$?
cat "$work/game.log"
[ "$code" -eq 0 ] || fail "the game ended with exit code $code"
echo "the game ended with exit code 0"
