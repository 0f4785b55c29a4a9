#!/bin/sh
# Redraws the online game's screenshots under docs/screenshots/: two headless games on loopback,
# paced to the wall clock, make a room and play its first turns; each takes pictures of its own
# board. The room steps reuse the rooms' test scripts (tests/rooms-lan/).
#   scripts/online_screenshots.sh [BUILD_DIR [OUT_DIR [LOG_DIR]]]
# (defaults: build/default, docs/screenshots; LOG_DIR keeps the two games' logs, master.log and
# client.log, for tests/online-lan/).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/default"}
halma="$build/desktop/halma"
out=${2:-"$root/docs/screenshots"}
logs=${3:-}
[ -x "$halma" ] || { echo "no $halma: build the game first" >&2; exit 1; }
rooms="$root/tests/rooms-lan"
work=$(mktemp -d)
pids=""
trap 'for p in $pids; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
mkdir -p "$out"
port=$((45000 + $$ % 2000))
# device NAME SEED SCRIPT_PARTS... : a headless game playing the parts as one script.
device() {
    name=$1
    seed=$2
    shift 2
    cat "$@" | sed "s|OUT/|$out/|" > "$work/$name.txt"
    "$halma" --headless --real-time --log-level debug --seed "$seed" --profile "$work/$name" \
        --nearby-targets "127.0.0.1:$port" --nearby-port "$port" \
        --script "$work/$name.txt" 2> "$work/$name.log" &
    pids="$pids $!"
}
printf 'wait 5\n' > "$work/pause.part"
device master 1 "$rooms/to_play_modes.txt" "$rooms/create_alpha.txt" \
    "$root/scripts/online_screenshots_master.txt"
device client 2 "$rooms/to_play_modes.txt" "$work/pause.part" "$rooms/join_alpha.txt" \
    "$root/scripts/online_screenshots_client.txt"
status=0
for p in $pids; do wait "$p" || status=1; done
pids=""
if [ -n "$logs" ]; then mkdir -p "$logs" && cp "$work/master.log" "$work/client.log" "$logs/"; fi
if [ "$status" != 0 ]; then
    for log in "$work"/*.log; do echo "---- $log" >&2; grep -v "listening\|idx" "$log" | tail -30 >&2; done
    exit 1
fi
echo "online screenshots written to $out"
