#!/usr/bin/env bash
# A message box does not outlive a request to end: a second start of the game shows the
# single-instance box, and SIGTERM, SIGINT or SIGHUP sent to it then ends it within a second with
# status 128 + the signal's number, its box gone with it. The first game, playing, takes SIGTERM
# as a close request and ends with 0. Skips (exit 77) where no display server can be started.
set -u
game=$1

source "$(dirname "${BASH_SOURCE[0]}")/game_session.sh"
start_private_display 800x600x24
prepare_game "$2" $'difficulty=1\nscreen=2\nsound=0'
# Job control: the games are started with SIGINT as a terminal leaves it, not ignored as a
# script's background commands are.
set -m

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

# ends_within TENTHS PID: true once PID has ended, waiting at most TENTHS tenths of a second.
ends_within() {
    for _ in $(seq "$1"); do
        kill -0 "$2" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$2" 2>/dev/null
}

start_game first
first=$game_pid
wait_for_window

for case in TERM:143 INT:130 HUP:129; do
    signal=${case%:*}
    expected=${case#*:}
    start_game "second_$signal"
    second=$game_pid
    box=
    for _ in $(seq 600); do
        box=$(find_box) && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "the second start showed no box"
    kill -s "$signal" "$second"
    ends_within 10 "$second" || fail "SIG$signal did not end the game showing a box within a second"
    wait "$second"
    code=$?
    [ "$code" -eq "$expected" ] || fail "SIG$signal ended the game with $code, not $expected"
    sleep 0.3
    find_box >/dev/null && fail "the box stayed after SIG$signal ended the game"
    echo "SIG$signal at the box: ended with $code, box gone"
done

kill -s TERM "$first"
ends_within 100 "$first" || fail "SIGTERM did not end the playing game within 10 s"
wait "$first"
code=$?
[ "$code" -eq 0 ] || fail "SIGTERM ended the playing game with $code, not 0"
echo "SIGTERM while playing: the game closed with 0"
