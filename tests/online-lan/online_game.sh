#!/bin/bash
# Whole online games between real game processes on one machine: N headless `halma` devices,
# each with its own profile, paced together faster than real time, find each other through
# loopback targets. The first creates the room "alpha", the others join it, the room master
# starts, and --autoplay plays every device's own seat to the result. Every device must end with
# the same board and the same result rows, and no device may have dropped a message.
#   online_game.sh HALMA N [SPEED]
# With NETNS_PREFIX set, device k runs in the network namespace ${NETNS_PREFIX}d$k (made by
# tests/nearby-lan/netns.sh) and finds the room by broadcast instead of loopback targets.
# For benchmarks: HALMA_FLAGS adds flags to every device, PLAY_SECONDS ends the game after that
# much game time (no result is checked then), KEEP_WORK keeps the devices' folder and prints it.
set -u
halma=$1
devices=$2
speed=${3:-6}
rooms=$(cd "$(dirname "$0")/../rooms-lan" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT
port=$((46000 + ($$ * 7 + devices) % 2000))
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        echo "---- $log" >&2
        grep -v "listen\|PanelRoom\|ads:\|analytics:" "$log" | tail -25 >&2
    done
    exit 1
}
part() {  # part NAME TEXT : a script part written on the spot
    printf '%b\n' "$2" > "$work/$1.part"
    echo "$work/$1.part"
}
run() {  # run NAME SCRIPT_PARTS...
    local name=$1
    shift
    cat "$@" > "$work/$name.txt"
    local wrap=() net=(--nearby-targets "127.0.0.1:$port")
    if [ -n "${NETNS_PREFIX:-}" ]; then
        wrap=(ip netns exec "${NETNS_PREFIX}$name")
        net=()
    fi
    # shellcheck disable=SC2086
    "${wrap[@]}" "$halma" --headless --speed "$speed" --autoplay --seed "$((RANDOM + 1))" ${HALMA_FLAGS:-} \
        --profile "$work/$name" "${net[@]}" --nearby-port "$port" \
        --script "$work/$name.txt" 2> "$work/$name.log" &
    pids+=($!)
}
# What every device does once the game has started: play to the result and write the board.
# The room master stays a while longer: its leaving ends the room for everyone, and a client
# a little behind must still see its board.
finish() {  # finish NAME
    local play="wait-node result 1500\nwait 1" linger=2
    [ -n "${PLAY_SECONDS:-}" ] && play="wait $PLAY_SECONDS"
    [ "$1" = d0 ] && linger=40
    part "$1-end" "wait-screen ScenePlayOn 40\n$play\nsave-board $work/$1.board\nwait $linger\nquit"
}

# The joiners start one after another, so the seats fill in order; the master starts once the
# last has had time to come in.
start_wait=$((devices * 4 + 12))
run d0 "$rooms/to_play_modes.txt" "$rooms/create_alpha.txt" "$(part d0-wait "wait $start_wait")" \
    "$rooms/start_game.txt" "$(finish d0)"
for ((k = 1; k < devices; k++)); do
    run "d$k" "$rooms/to_play_modes.txt" "$(part "d$k-wait" "wait $((2 + 4 * k))")" \
        "$rooms/join_alpha.txt" "$(finish "d$k")"
done
for p in "${pids[@]}"; do wait "$p" || fail "a device's script failed"; done

for ((k = 0; k < devices; k++)); do
    [ -s "$work/d$k.board" ] || fail "d$k wrote no board"
    grep -qF "analytics: screen ScenePlayOn" "$work/d$k.log" || fail "d$k did not play"
    if grep -qiE "dropped|cannot move" "$work/d$k.log"; then
        grep -iE "dropped|cannot move" "$work/d$k.log" | head -5 >&2
        fail "d$k dropped messages"
    fi
done
[ -n "${PLAY_SECONDS:-}" ] && { echo "online game of $devices devices: played ${PLAY_SECONDS} s"; exit 0; }
seats=$(grep -c "^seat " "$work/d0.board")
[ "$seats" = "$devices" ] || fail "the game had $seats seats, not $devices"
[ "$(grep -c "^rank " "$work/d0.board")" = "$devices" ] || fail "d0's result has not every seat"
for ((k = 1; k < devices; k++)); do
    diff "$work/d0.board" "$work/d$k.board" >&2 || fail "d$k ended on another board than d0"
done
cat "$work/d0.board"
echo "online game of $devices devices: ok"
