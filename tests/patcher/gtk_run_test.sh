#!/usr/bin/env bash
# Runs the real patcher with its GTK dialogs under a private Xvfb display: answers the
# confirmation, the folder chooser and the completion box with keystrokes and expects the payload
# copied. Skips (exit 77) where no display server can be started.
set -u
patcher=$1

source "$(dirname "${BASH_SOURCE[0]}")/../support/private_display.sh"
start_private_display 1024x768x24

# The payload lies beside the patcher; the game folder is the current directory, which the
# folder chooser opens in, so accepting it chooses the game folder.
mkdir -p "$work/dist/data/dat" "$work/dist/data/pic" "$work/game/dat"
cp "$patcher" "$work/dist/patcher"
printf 'new table' >"$work/dist/data/dat/swd.dat"
# Enough files to keep the progress window on screen for a few seconds.
mkdir -p "$work/dist/data/many"
for i in $(seq 1500); do printf '%d' "$i" >"$work/dist/data/many/f$i"; done
printf 'new picture' >"$work/dist/data/pic/title"
printf 'old table' >"$work/game/dat/swd.dat"
printf 'game' >"$work/game/game.exe"
printf '[ApplicationInfo]\nname=Varnel\nbasename=game.exe\nnewversion=1.10\noldversion=1.00\n' \
    >"$work/game/update.ini"

# GTK keeps caches for the life of the process; the leak checker would report them.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export NO_AT_BRIDGE=1 GTK_A11Y=none GSETTINGS_BACKEND=memory
(cd "$work/game" && exec "$work/dist/patcher") >"$work/patcher.log" 2>&1 &
patcher_pid=$!
children+=("$patcher_pid")

# Waits for a visible window of that title and presses Return into it.
answer() {
    local title=$1 window
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" 2>/dev/null | head -n1)
    if [ -z "$window" ]; then
        echo "FAIL: no window '$title' appeared"
        cat "$work/patcher.log"
        exit 1
    fi
    echo "answering '$title' (window $window)"
    sleep 0.5
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --clearmodifiers Return
}

answer 'Varnel アップデートパッチ'
answer 'フォルダを選択してください'
progress=$(timeout 20 xdotool search --sync --onlyvisible --name '^Varnelアップデートパッチ 進行状況$' 2>/dev/null | head -n1)
if [ -z "$progress" ]; then
    echo "FAIL: the progress window did not appear"
    cat "$work/patcher.log"
    exit 1
fi
echo "the progress window $progress is open"
answer 'Varnel アップデートパッチ'

for _ in $(seq 150); do
    kill -0 "$patcher_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$patcher_pid" 2>/dev/null; then
    echo "FAIL: the patcher is still running after the completion box"
    cat "$work/patcher.log"
    exit 1
fi
wait "$patcher_pid"
code=$?
cat "$work/patcher.log"
[ "$code" -eq 0 ] || { echo "FAIL: the patcher ended with exit code $code"; exit 1; }
[ "$(cat "$work/game/dat/swd.dat")" = "new table" ] || { echo "FAIL: dat/swd.dat not replaced"; exit 1; }
[ "$(cat "$work/game/pic/title")" = "new picture" ] || { echo "FAIL: pic/title not copied"; exit 1; }
[ "$(ls "$work/game/many" | wc -l)" -eq 1500 ] || { echo "FAIL: not every file was copied"; exit 1; }
[ ! -e "$work/game/ErrorLog.txt" ] || { echo "FAIL: an error was logged"; cat "$work/game/ErrorLog.txt"; exit 1; }
echo "the payload was copied and the patcher ended with exit code 0"
