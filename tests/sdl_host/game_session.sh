# Sourced by the SDL host's tests, after they set $game (the program): a private display (see
# ../support/private_display.sh), a copy of the data set to play in, and helpers to start the
# game, wait for its window or its picture, and fail with every log shown.
source "$(dirname "${BASH_SOURCE[0]}")/../support/private_display.sh"

# Under the sanitizer preset the leak checker stays off for the game: the X and GL libraries that
# SDL loads and unloads at run time leave blocks that only show as "unknown module".
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# prepare_game DATA OPTIONS: the data set copied into $work/game (the game writes beside it),
# with dat/opt.dat holding the [option] lines OPTIONS.
prepare_game() {
    mkdir -p "$work/game"
    if [ -d "$1" ]; then cp -r "$1/." "$work/game/"; fi
    mkdir -p "$work/game/dat"
    printf '[option]\n%s\n' "$2" >"$work/game/dat/opt.dat"
}

# start_game NAME [VARIABLE=value...]: starts the game in $work/game, full screen and with SDL's
# dummy audio unless told otherwise, its output in $work/NAME.log; its process is $game_pid.
start_game() {
    local name=$1
    shift
    (cd "$work/game" && exec env -u TOLLAN_WINDOWED SDL_AUDIODRIVER=dummy "$@" "$game") \
        >"$work/$name.log" 2>&1 &
    game_pid=$!
    children+=("$game_pid")
}

fail() {
    echo "FAIL: $*"
    local log
    for log in "$work"/*.log; do
        [ "$(basename "$log")" = xvfb.log ] && continue
        echo "--- $(basename "$log")"
        cat "$log"
    done
    exit 1
}

# wait_for_window: sets $window to the game's window once it is shown.
wait_for_window() {
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Lets Play Game!$' 2>/dev/null |
        head -n1)
    [ -n "$window" ] || fail "the game's window did not appear"
}

# wait_for_title LEFT TOP RIGHT HEIGHT: waits until the lit part of the display ($extent reads it)
# is the title's picture with those left, top and right edges (within 2 pixels), HEIGHT pixels
# tall: its lowest rows are nearly black, so its lit part ends in the picture's last tenth. The
# logos before it stand on black, far from those edges.
wait_for_title() {
    local left=$1 top=$2 right=$3 height=$4 seen=none l t r b
    near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }
    for _ in $(seq 120); do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
        seen=$("$extent")
        read -r l t r b <<<"$seen"
        if [ "$seen" != none ] && near "$l" "$left" && near "$t" "$top" && near "$r" "$right" &&
            [ "$b" -ge $((top + height * 9 / 10)) ] && [ "$b" -le $((top + height + 1)) ]; then
            echo "the picture covers $seen"
            return 0
        fi
        sleep 0.5
    done
    fail "the lit part of the display is $seen, not the picture's place $left $top $right (+$height)"
}
