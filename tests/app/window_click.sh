#!/bin/sh
# Runs inside xvfb-run: starts the game, takes a screenshot, clicks the burst
# button with a real pointer, and takes another once enough frames have passed.
# The game steps a fixed time a frame, so the waits count frames, not seconds;
# the polling below only bounds how long a stuck game may take.
# Usage: window_click.sh GAME SCENE OUT_DIR
set -eu
game=$1 scene=$2 out=$3
shot=$out/shot.png log=$out/game.log
"$game" --scene "$scene" --screenshot "$shot" --frames 1000000 --data-dir "$out/data" 2>"$log" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
# Keys reach the window once it is shown; one that never shows fails the test.
timeout 60 xdotool search --sync --onlyvisible --name "Sniper Hunt" >/dev/null

# The game logs the frame of every screenshot it writes (F12).
shots() { grep -c '^screenshot of frame' "$log" || true; }
last_frame() { sed -n 's/^screenshot of frame \([0-9]*\):.*/\1/p' "$log" | tail -n 1; }

asked=0
shoot() {
  asked=$((asked + 1))
  xdotool key F12
  for _ in $(seq 1 1200); do
    [ "$(shots)" -ge "$asked" ] && return 0
    sleep 0.05
  done
  echo "screenshot $asked never written" >&2
  return 1
}

# Screenshots until one shows frame $1 or later.
shoot_from() {
  shoot
  while [ "$(last_frame)" -lt "$1" ]; do shoot; done
}

shoot_from 10
mv "$shot" "$out/before.png"
xdotool mousemove 120 670 click 1
# Asked after the click, so its frame has seen it; the burst grows for a second
# of game time from there.
shoot
shoot_from $(($(last_frame) + 90))
mv "$shot" "$out/after.png"
