# Sourced by the tests that run a real program in a real window. Gives a scratch folder $work
# (removed on exit), ends the programs listed in $children on exit (the last started first, each
# given a few seconds, so that the display server goes last), and starts a private Xvfb display
# for them; skips the test (exit 77) where the tools are missing or no display server can be
# started.

work=$(mktemp -d)
children=()
cleanup_private_display() {
    local i pid
    for ((i = ${#children[@]} - 1; i >= 0; i--)); do
        pid=${children[i]}
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup_private_display EXIT

# start_private_display SCREEN: e.g. 800x600x24; exports DISPLAY.
start_private_display() {
    for tool in Xvfb xdotool; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed (scripts/setup installs it)"
            exit 77
        fi
    done
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    children+=($!)
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$work/display" ]; then
        echo "SKIP: Xvfb could not start a display server:"
        cat "$work/xvfb.log"
        exit 77
    fi
    export DISPLAY=":$(head -n1 "$work/display")"
    unset WAYLAND_DISPLAY
}
