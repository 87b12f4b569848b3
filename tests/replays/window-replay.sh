#!/usr/bin/env bash
# Records window sessions (the autoplay bot playing) under a virtual X display and replays them in
# hotel-sim: every checksum must be equal. One takes a screenshot (1/60 s frames), one runs on the
# wall clock's frame times. Exit 77 (skipped) without xvfb-run.
set -euo pipefail
hotel=$1
sim=$2
content=$3
if ! command -v xvfb-run >/dev/null; then
    echo "window-replay: no xvfb-run, skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the window with the options given; an authority file of our own, since xvfb-run's
# temporary one now and then fails to go (exit 5).
window() {
    : >"$work/Xauthority"
    XDG_DATA_HOME="$work/xdg" xvfb-run -a -f "$work/Xauthority" -s "-screen 0 540x960x24" \
        "$hotel" --content "$content" --autoplay "$@"
}

window --data "$work/data1" --frames 1500 --screenshot "$work/x.png" --record "$work/screenshot.jsonl"
test -s "$work/x.png"
echo "window-replay: recorded $(wc -l <"$work/screenshot.jsonl") lines with a screenshot"
"$sim" --content "$content" --replay "$work/screenshot.jsonl"

window --data "$work/data2" --frames 300 --record "$work/clock.jsonl"
frames=$(grep -c '"dt":' "$work/clock.jsonl" || true)
echo "window-replay: recorded $(wc -l <"$work/clock.jsonl") lines on the wall clock, $frames frames of their own length"
test "$frames" -gt 0
"$sim" --content "$content" --replay "$work/clock.jsonl"
