#!/bin/sh
# Regenerates the menu and offline-play screenshots under docs/screenshots/ with the headless
# game.
#   scripts/menu_screenshots.sh [BUILD_DIR [OUT_DIR]]   (defaults: build/default, docs/screenshots)
# The game runs on a fresh profile (music and effects on, no saved game, not logged in).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/default"}
halma="$build/desktop/halma"
out=${2:-"$root/docs/screenshots"}
[ -x "$halma" ] || { echo "no $halma: build the game first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# The menus, then offline play (each on a fresh profile of its own).
for name in menu_screenshots play_screenshots; do
    sed "s|OUT/|$out/|" "$root/scripts/$name.txt" > "$work/script.txt"
    rm -rf "$work/profile"
    "$halma" --headless --seed 1 --profile "$work/profile" --script "$work/script.txt" 2>"$work/log" || {
        cat "$work/log" >&2
        exit 1
    }
done
# The room views need stand-in devices on loopback.
sh "$root/scripts/room_screenshots.sh" "$build" "$out"
echo "screenshots written to $out"
