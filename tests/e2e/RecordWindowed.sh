#!/usr/bin/env bash
# Records a windowed session of the game driven by synthetic mouse input, then replays it headless and checks
# that the replay reaches the recorded state. Needs an X server (run it under xvfb-run) and xdotool.
#   xvfb-run -a -s "-screen 0 800x1100x24" tests/e2e/RecordWindowed.sh BUILD_DIR [SECONDS] [WORK_DIR]
set -euo pipefail
build="${1:?build folder, e.g. build/debug}"
seconds="${2:-60}"
work="${3:-$(mktemp -d /tmp/wendrix-record-XXXXXX)}"
mkdir -p "$work/data"
export XDG_DATA_HOME="$work/data" WENDRIX_JVM=off

# The window runs until it has shown about `seconds` of frames at 60 a second.
"$build/apps/wendrix/wendrix" --frames $((seconds * 60)) --record "$work/session.json" >"$work/wendrix.log" 2>&1 &
game=$!
window=$(xdotool search --sync --onlyvisible --name Wendrix | head -1)
sleep 4
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
drag() {  # from x, y by dx pixels in steps
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1
    for i in 1 2 3 4 5 6; do xdotool mousemove --window "$window" $(($1 + $3 * i / 6)) "$2"; sleep 0.03; done
    xdotool mouseup 1
}
while kill -0 "$game" 2>/dev/null; do
    click 270 770           # play
    for i in 1 2 3 4 5 6; do
        drag 270 600 $(( (RANDOM % 2 * 2 - 1) * (40 + RANDOM % 120) )) || true
        sleep 0.4
    done
    click 270 568 || true   # back to the menu on the lose panel
    sleep 1
done 2>/dev/null
wait "$game" || true
echo "recorded: $(grep -c '"type"' "$work/session.json") events in $work/session.json"
"$build/apps/wendrix-sim/wendrix-sim" --replay "$work/session.json" --data "$work/replay-data" --dump "$work/replay.json"
