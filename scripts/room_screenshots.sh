#!/bin/sh
# Redraws the room views' screenshots under docs/screenshots/: stand-in devices (nearby-peer)
# advertise three rooms on loopback and the headless game, paced to the wall clock, lists them;
# then it creates a room of its own, which two more stand-in devices join.
#   scripts/room_screenshots.sh [BUILD_DIR [OUT_DIR]]   (defaults: build/default, docs/screenshots)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/default"}
halma="$build/desktop/halma"
peer="$build/desktop/nearby/nearby-peer"
out=${2:-"$root/docs/screenshots"}
for program in "$halma" "$peer"; do
    [ -x "$program" ] || { echo "no $program: build the game first" >&2; exit 1; }
done
work=$(mktemp -d)
pids=""
trap 'for p in $pids; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
mkdir -p "$out"
base=$((43000 + $$ % 2000))
targets=""
i=0
for name in Garden Cloud9 Lantern; do
    port=$((base + i))
    # The peer reads its commands from a pipe it holds open itself, so it never sees the end.
    mkfifo "$work/peer$i"
    "$peer" --nearby-port "$port" <> "$work/peer$i" > "$work/peer$i.log" 2>&1 &
    pids="$pids $!"
    echo "create $name" > "$work/peer$i"
    targets="$targets${targets:+,}127.0.0.1:$port"
    i=$((i + 1))
done
own=$((base + 10))
sed "s|OUT/|$out/|" "$root/scripts/room_screenshots.txt" > "$work/script.txt"
"$halma" --headless --real-time --seed 1 --profile "$work/profile" \
    --nearby-targets "$targets,127.0.0.1:$own" --nearby-port "$own" \
    --script "$work/script.txt" 2> "$work/log" &
game=$!
# Once the game's room is up, two devices join it and announce their players.
tries=0
until grep -q "room created" "$work/log" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 400 ] && kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
for name in Budi_217 Cara_508; do
    mkfifo "$work/$name"
    "$peer" --nearby-port "$own" --nearby-targets "127.0.0.1:$own" <> "$work/$name" \
        > "$work/$name.log" 2>&1 &
    pids="$pids $!"
    echo discover > "$work/$name"
    sleep 1.5
    echo "join-index 0" > "$work/$name"
    sleep 1.5
    echo "send 10:1:$name;" > "$work/$name"
    sleep 1
done
wait "$game" || {
    cat "$work/log" >&2
    exit 1
}
echo "room screenshots written to $out"
