#!/usr/bin/env bash
# Records a window session (the autoplay bot playing) under a virtual X display, then replays it
# in hotel-sim: every checksum must be equal. Exit 77 (skipped) without xvfb-run.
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
# An authority file of our own: xvfb-run's temporary one now and then fails to go, exit 5.
touch "$work/Xauthority"
XDG_DATA_HOME="$work/xdg" xvfb-run -a -f "$work/Xauthority" -s "-screen 0 540x960x24" \
    "$hotel" --content "$content" --data "$work/data" --autoplay --frames 1500 \
    --screenshot "$work/x.png" --record "$work/window.jsonl"
test -s "$work/x.png"
echo "window-replay: recorded $(wc -l <"$work/window.jsonl") lines"
"$sim" --content "$content" --replay "$work/window.jsonl"
