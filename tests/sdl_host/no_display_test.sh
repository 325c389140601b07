#!/usr/bin/env bash
# Without any display and without a video driver asked for by name, the game says that no display
# can be opened and ends with a non-zero code instead of running unseen.
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/dat"
printf '[option]\nscreen=2\nsound=0\n' >"$work/dat/opt.dat"

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$game") \
    >"$work/log" 2>&1
status=$?
cat "$work/log"
if [ "$status" -eq 124 ]; then
    echo "FAIL: the game ran on without a display until killed"
    exit 1
fi
if [ "$status" -eq 0 ]; then
    echo "FAIL: the game ended with 0 without a display"
    exit 1
fi
if ! grep -q "no display can be opened" "$work/log"; then
    echo "FAIL: the game did not say that no display can be opened"
    exit 1
fi
echo "ended with $status: no display"
