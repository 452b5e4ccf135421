#!/bin/sh
# Runs inside xvfb-run: starts the game, takes a screenshot, clicks the burst
# button with a real pointer, takes another. Usage: window_click.sh GAME SCENE OUT_DIR
set -eu
game=$1 scene=$2 out=$3
shot=$out/shot.png
"$game" --scene "$scene" --screenshot "$shot" --frames 1000000 --quiet --data-dir "$out/data" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
# A game that never opens its window fails the test instead of hanging it.
timeout 60 xdotool search --sync --name "Sniper Hunt" >/dev/null
# Each F12 writes the screenshot again; wait for the file to change each time.
take() {
  before=$(stat -c %Y.%s "$shot" 2>/dev/null || echo none)
  rm -f "$shot"
  for _ in $(seq 1 200); do
    xdotool key F12
    sleep 0.1
    [ -s "$shot" ] && sleep 0.2 && return 0
  done
  echo "no screenshot" >&2
  return 1
}
sleep 0.5
take
mv "$shot" "$out/before.png"
xdotool mousemove 120 670 click 1
# The burst grows for a second of game time; slow (sanitised, loaded) frames need longer.
sleep 2.5
take
mv "$shot" "$out/after.png"
