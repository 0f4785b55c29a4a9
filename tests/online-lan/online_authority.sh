#!/bin/bash
# A device that misbehaves in a real room of three `halma --autoplay` devices (headless, paced
# together faster than real time): d0 creates the room, d1 joins, and d2 joins through the proxy
# of hostile_device.py, which changes what d2 and the room master say to each other:
#   online_authority.sh HALMA HALMA_CLI double-move | pause-flood | slow | stall
# Every case must end with the honest devices (d0 and d1, and d2 where it only misbehaves in
# moves, pauses or timing) on one board with the result; nobody honest is dropped. (A burst of
# 3,000 messages at once is online_hostile.sh's flood.)
set -u
halma=$1
halma_cli=$2
mode=$3
speed=${SPEED:-8}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../rooms-lan/lan_devices.sh"
rooms=$parts
device_flags=(--speed "$speed" --autoplay)
proxy_port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

python3 "$here/hostile_device.py" proxy "$mode" "$proxy_port" "$port" --halma-cli "$halma_cli" \
    > "$work/proxy.log" 2>&1 &
pids+=($!)

# A game with the slowed device takes 130-150 s at the suite's SPEED=10 on a quiet machine: the
# wait for the result leaves as much again for a loaded one.
to_result() {  # the rest of a device's script: play to the result and write the board
    local linger=2
    [ "$1" = d0 ] && linger=30  # the room master's leaving would end the room for the others
    part "$1-end" "wait-screen ScenePlayOn 40\nwait-node result 3000\nwait 1\nsave-board $work/$1.board\nwait $linger\nquit"
}
run d0 "$rooms/to_play_modes.txt" "$rooms/create_alpha.txt" "$(part d0-wait 'wait 24')" \
    "$rooms/start_game.txt" "$(to_result d0)"
run d1 "$rooms/to_play_modes.txt" "$(part d1-wait 'wait 5')" "$rooms/join_alpha.txt" "$(to_result d1)"
# d2 finds the room through the proxy only.
cat "$rooms/to_play_modes.txt" "$(part d2-wait 'wait 9')" "$rooms/join_alpha.txt" \
    "$(part d2-end "wait-screen ScenePlayOn 40\nwait-node result 3000\nwait 1\nsave-board $work/d2.board\nwait 2\nquit")" \
    > "$work/d2.txt"
"$halma" --headless "${device_flags[@]}" --seed "$((RANDOM + 1))" --profile "$work/d2" \
    --nearby-targets "127.0.0.1:$proxy_port" --nearby-port "$proxy_port" \
    --script "$work/d2.txt" 2> "$work/d2.log" &
pids+=($!)
pid_d2=$!

for name in d0 d1; do wait "$(eval echo \$pid_$name)" || fail "$name's script failed"; done
same_board() {  # same_board A B
    [ -s "$work/$1.board" ] && [ -s "$work/$2.board" ] || fail "$1 or $2 wrote no board"
    diff "$work/$1.board" "$work/$2.board" >&2 || fail "$1 and $2 ended on different boards"
}
same_board d0 d1
[ "$(grep -c '^rank ' "$work/d0.board")" -ge 2 ] || fail "d0's result ranks fewer than two players"
for name in d0 d1; do
    if grep -q "toast: .* is disconnected" "$work/$name.log"; then
        fail "$name saw a player dropped"
    fi
done
case $mode in
double-move)
    grep -q "^injected 501" "$work/proxy.log" || fail "the proxy never sent a second move"
    grep -q "has moved this turn" "$work/d0.log" || fail "the room master took no second move away"
    grep -q "took the room master's board" "$work/d2.log" || fail "d2 did not take the room's board"
    wait "$pid_d2" || fail "d2's script failed"
    same_board d0 d2
    ;;
pause-flood)
    grep -q "^flooding pauses" "$work/proxy.log" || fail "the proxy never flooded"
    # The room master takes at most one change a second and one pause a turn from d2.
    refused=$(grep -c "changes the pause too often\|has paused this turn" "$work/d0.log")
    [ "$refused" -gt 100 ] || fail "the room master refused only $refused of d2's changes"
    wait "$pid_d2" || fail "d2's script failed"
    same_board d0 d2
    ;;
slow | stall)
    [ "$mode" = slow ] || grep -q "^released a burst" "$work/proxy.log" || fail "nothing was held back"
    wait "$pid_d2" || fail "d2's script failed"
    same_board d0 d2
    ;;
esac
grep "^rank " "$work/d0.board"
echo "online authority $mode: ok"
