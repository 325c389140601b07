#!/usr/bin/env bash
# The display server goes away while the game plays: the game says so and ends with 1 at once,
# instead of waiting forever on the lost connection. Skips (exit 77) where no display server can
# be started.
set -u
game=$1
data=$2

source "$(dirname "${BASH_SOURCE[0]}")/../support/private_display.sh"
start_private_display 800x600x24
server=${children[0]}

mkdir -p "$work/game"
if [ -d "$data" ]; then cp -r "$data/." "$work/game/"; fi
mkdir -p "$work/game/dat"
printf '[option]\ndifficulty=1\nscreen=2\nsound=0\n' >"$work/game/dat/opt.dat"

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$work/game" && SDL_AUDIODRIVER=dummy exec "$game") >"$work/game.log" 2>&1 &
game_pid=$!
children+=("$game_pid")

fail() {
    echo "FAIL: $*"
    cat "$work/game.log"
    exit 1
}

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Lets Play Game!$' 2>/dev/null | head -n1)
[ -n "$window" ] || fail "the game's window did not appear"
kill "$server"
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game runs on 10 s after its display went"
wait "$game_pid"
code=$?
cat "$work/game.log"
[ "$code" -eq 1 ] || fail "the game ended with $code, not 1"
grep -q "^tollan: the connection to the display was lost$" "$work/game.log" ||
    fail "the game did not say that the display was lost"
echo "the game ended with 1 when its display went"
