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
# Ports two apart: each room master's TCP port is its discovery port + 1.
base=$((43000 + $$ % 2000 * 2))
targets=""
i=0
for name in Garden Cloud9 Lantern; do
    port=$((base + 2 * i))
    # The peer reads its commands from a pipe it holds open itself, so it never sees the end.
    mkfifo "$work/peer$i"
    "$peer" --nearby-port "$port" <> "$work/peer$i" > "$work/peer$i.log" 2>&1 &
    pids="$pids $!"
    targets="$targets${targets:+,}127.0.0.1:$port"
    i=$((i + 1))
done
own=$((base + 10))
sed "s|OUT/|$out/|" "$root/scripts/room_screenshots.txt" > "$work/script.txt"
# At the debug level the log shows the join view's search polling (the rooms are made then).
"$halma" --headless --real-time --log-level debug --seed 1 --profile "$work/profile" \
    --nearby-targets "$targets,127.0.0.1:$own" --nearby-port "$own" \
    --script "$work/script.txt" 2> "$work/log" &
game=$!
# until_log TEXT: the game has logged TEXT (false when it ended or 40 s passed).
until_log() {
    tries=0
    until grep -q "$1" "$work/log" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -lt 400 ] && kill -0 "$game" 2>/dev/null || return 1
        sleep 0.1
    done
}
# The rooms appear one after another while the game searches, a second apart: they are listed
# in that order on every run, so the picture stays the same.
until_log "listen find room" || true
i=0
for name in Garden Cloud9 Lantern; do
    echo "create $name" > "$work/peer$i"
    sleep 1
    i=$((i + 1))
done
# Once the game's room is up, two devices join it and announce their players.
until_log "room created" || true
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
