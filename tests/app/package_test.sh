#!/usr/bin/env bash
# Packs the built game as a .deb, unpacks it into a scratch root and runs it from
# there headless: it must find its assets and write only under its --data-dir.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

(cd "$build" && cpack -G DEB -B "$root/out" >/dev/null)
deb=$(ls "$root"/out/sniper-hunt_*.deb)
dpkg-deb -x "$deb" "$root/fs"
for f in usr/games/sniper-hunt usr/share/sniper-hunt/assets/scenes/main.json \
         usr/share/applications/sniper-hunt.desktop usr/share/man/man6/sniper-hunt.6.gz \
         usr/share/doc/sniper-hunt/copyright usr/share/icons/hicolor/scalable/apps/sniper-hunt.svg; do
  [ -e "$root/fs/$f" ] || { echo "missing from the package: $f"; exit 1; }
done
if ls "$root"/fs/usr/share/sniper-hunt/assets/world/*.py >/dev/null 2>&1; then
  echo "the package carries the world recipes"; exit 1
fi
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || { echo "Depends lacks the SDL library"; exit 1; }

# Everything the run may touch points into the scratch root, so a stray write shows.
mkdir -p "$root/home" "$root/data"
touch "$root/stamp"
HOME=$root/home XDG_DATA_HOME=$root/home/data XDG_CACHE_HOME=$root/home/cache \
  "$root/fs/usr/games/sniper-hunt" --headless --frames 120 --data-dir "$root/data" --quiet
[ -e "$root/data/settings.db" ] || { echo "no store under --data-dir"; exit 1; }
stray=$(find "$root/fs" "$root/home" -newer "$root/stamp" -not -type d)
[ -z "$stray" ] || { echo "written outside --data-dir: $stray"; exit 1; }
echo "package runs from its own root"
