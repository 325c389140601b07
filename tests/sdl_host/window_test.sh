#!/usr/bin/env bash
# Starts the game under a private Xvfb display, waits for its window, presses Escape and expects
# the process to end with exit code 0. Skips (exit 77) where no display server can be started.
set -u
game=$1
data=$2

source "$(dirname "${BASH_SOURCE[0]}")/../support/private_display.sh"
start_private_display 800x600x24

# The game runs in a copy of the data set (it creates files beside it), silent.
mkdir -p "$work/game"
if [ -d "$data" ]; then cp -r "$data/." "$work/game/"; fi
mkdir -p "$work/game/dat"
printf '[option]\ndifficulty=1\nscreen=2\nsound=0\n' >"$work/game/dat/opt.dat"

# Under the sanitizer preset the leak checker stays off for this process: the X and GL libraries
# that SDL loads and unloads at run time leave blocks that only show as "unknown module".
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$work/game" && SDL_AUDIODRIVER=dummy exec "$game") >"$work/game.log" 2>&1 &
game_pid=$!
children+=("$game_pid")

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Lets Play Game!$' 2>/dev/null | head -n1)
if [ -z "$window" ]; then
    echo "FAIL: the game's window did not appear"
    cat "$work/game.log"
    exit 1
fi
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
if kill -0 "$game_pid" 2>/dev/null; then
    echo "FAIL: the game is still running after 30 s of Escape presses"
    cat "$work/game.log"
    exit 1
fi
wait "$game_pid"
code=$?
cat "$work/game.log"
if [ "$code" -ne 0 ]; then
    echo "FAIL: the game ended with exit code $code"
    exit 1
fi
echo "the game ended with exit code 0"
