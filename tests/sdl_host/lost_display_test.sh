#!/usr/bin/env bash
# The display server goes away while the game plays: the game says so and ends with 1 at once,
# instead of waiting forever on the lost connection. Skips (exit 77) where no display server can
# be started.
set -u
game=$1

source "$(dirname "${BASH_SOURCE[0]}")/game_session.sh"
start_private_display 800x600x24
server=${children[0]}
prepare_game "$2" $'difficulty=1\nscreen=2\nsound=0'
start_game game
wait_for_window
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
