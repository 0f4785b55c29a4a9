#!/bin/bash
# Whole online games between real game processes on one machine: N headless `halma` devices,
# each with its own profile, paced together faster than real time, find each other through
# loopback targets. The first creates the room "alpha", the others join it, the room master
# starts, and --autoplay plays every device's own seat to the result. Every device must end with
# the same board and the same result rows, and no device may have dropped a message.
#   online_game.sh HALMA N [SPEED]
# PLAY_SECONDS ends the game after that much game time (benchmarks: no result is checked then);
# NETNS_PREFIX, HALMA_FLAGS and KEEP_WORK as in tests/rooms-lan/lan_devices.sh (the devices are
# d0 to dN-1).
set -u
if (($# < 2)); then echo "usage: online_game.sh HALMA N [SPEED]" >&2; exit 2; fi
halma=$1
devices=$2
speed=${3:-6}
. "$(dirname "$0")/../rooms-lan/lan_devices.sh"
rooms=$parts
speed=$(paced "$speed")
device_flags=(--speed "$speed" --autoplay)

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
