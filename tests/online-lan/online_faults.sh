#!/bin/bash
# Faults in online games between real game processes on one machine (headless, paced together
# faster than real time, loopback targets, --autoplay on every device):
#   online_faults.sh HALMA kill-client | stop-client | kill-master | pause
# kill-client   a client is killed mid-game: the others say so, its pawns leave the board, the turn
#               passes and the game goes on to the same result everywhere.
# stop-client   a client is frozen mid-game (the wait limits shortened through the profile's
#               settings): it is dropped, the game goes on; resumed, it does not disturb the others.
# kill-master   the room master is killed: every client shows its toast and is back on the menu.
# pause         a client pauses, another resumes: the dialog opens and closes on every device.
set -u
halma=$1
case_name=$2
speed=6
. "$(dirname "$0")/../rooms-lan/lan_devices.sh"
rooms=$parts
speed=$(paced "$speed")
device_flags=(--speed "$speed" --autoplay)
to_result() {  # the rest of a device's script: play to the result and write the board
    local linger=2
    [ "$1" = d0 ] && linger=40  # the room master's leaving would end the room for the others
    part "$1-end" "wait-screen ScenePlayOn 40\nwait-node result 1500\nwait 1\nsave-board $work/$1.board\nwait $linger\nquit"
}
# Three devices: d0 creates the room, d1 and d2 join, d0 starts. $1..$3: each one's last part.
three() {
    local pre="${4:-}"
    for name in d0 d1 d2; do
        mkdir -p "$work/$name"
        [ -n "$pre" ] && printf '%b' "$pre" > "$work/$name/settings.ini"
    done
    run d0 "$rooms/to_play_modes.txt" "$rooms/create_alpha.txt" "$(part d0-wait 'wait 24')" \
        "$rooms/start_game.txt" "$1"
    run d1 "$rooms/to_play_modes.txt" "$(part d1-wait 'wait 5')" "$rooms/join_alpha.txt" "$2"
    run d2 "$rooms/to_play_modes.txt" "$(part d2-wait 'wait 9')" "$rooms/join_alpha.txt" "$3"
}
started() {  # every device is in the online game
    for name in d0 d1 d2; do
        waitFor "$name" "analytics: screen ScenePlayOn" 60 || fail "$name did not start the game"
    done
}
same_boards() {  # same_boards A B: both wrote the same board
    [ -s "$work/$1.board" ] && [ -s "$work/$2.board" ] || fail "$1 or $2 wrote no board"
    diff "$work/$1.board" "$work/$2.board" >&2 || fail "$1 and $2 ended on different boards"
}
lost_seat_gone() {  # lost_seat_gone BOARD_OWNER LOST: device LOST's seat left the board
    local board seat point
    board=$(grep "^board " "$work/$1.board" | cut -d' ' -f2)
    # The seat its waiting room gave it: the order the devices joined in, which a slow machine
    # may change. Online seats take the points 0, 2, 4 in turn.
    seat=$(sed -n 's/^seat \([0-5]\): You$/\1/p' "$work/$2.log" | tail -n 1)
    [ -n "$seat" ] || fail "$2's waiting room showed no seat of its own"
    point=$(((2 * seat) % 6))
    case $board in *$point*) fail "the lost seat's pawns (point $point) are still on the board: $board" ;; esac
    [ "$(grep -c '^rank ' "$work/$1.board")" = 2 ] || fail "the result does not rank the two players"
}

case $case_name in
kill-client)
    three "$(to_result d0)" "$(to_result d1)" "$(part d2-end 'wait 2000')"
    started
    sleep 4
    kill -9 "$pid_d2"
    name=$(playerName d2)
    for name_ in d0 d1; do wait "$(eval echo \$pid_$name_)" || fail "$name_'s script failed"; done
    for name_ in d0 d1; do
        grep -qF "toast: $name is disconnected" "$work/$name_.log" || fail "$name_ did not say $name left"
    done
    same_boards d0 d1
    lost_seat_gone d0 d2
    ;;
stop-client)
    limits='# halma-nuvi settings 1\nf desktop.online_wait_seconds=2\ni desktop.online_wait_misses=2\n'
    three "$(to_result d0)" "$(to_result d1)" "$(part d2-end 'wait 2000')" "$limits"
    started
    sleep 4
    kill -STOP "$pid_d2"
    sleep 10
    kill -CONT "$pid_d2"
    for name_ in d0 d1; do wait "$(eval echo \$pid_$name_)" || fail "$name_'s script failed"; done
    kill -0 "$pid_d2" 2>/dev/null || fail "the resumed client died"
    same_boards d0 d1
    lost_seat_gone d0 d2
    ;;
kill-master)
    back='wait-screen ScenePlayOn 40\nwait-screen SceneMenu 60\nwait 1\nquit'
    three "$(part d0-end 'wait 2000')" "$(part d1-end "$back")" "$(part d2-end "$back")"
    started
    sleep 3
    kill -9 "$pid_d0"
    for name_ in d1 d2; do
        wait "$(eval echo \$pid_$name_)" || fail "$name_ did not get back to the menu"
        grep -qxF "toast: Disconnected from room" "$work/$name_.log" ||
            fail "$name_ showed no room-lost toast"
    done
    ;;
pause)
    # A pause press counts only between moves (the scene takes no input while a move runs), so
    # the pauser presses every 0.3 s for 12 s, over several of its own turns, whose think time
    # always leaves a moment; the resumer waits until those presses are over.
    taps=''
    for _ in $(seq 40); do taps="${taps}tap 69 700\nwait 0.3\n"; done
    pauser="wait-screen ScenePlayOn 40\nwait 20\n${taps}wait-node pause 1\nwait-no-node pause 60\nwait-node result 1500\nwait 1\nsave-board $work/d1.board\nwait 2\nquit"
    resumer="wait-screen ScenePlayOn 40\nwait-node pause 120\nwait 14\ntap 845 374\nwait-node result 1500\nwait 1\nsave-board $work/d2.board\nwait 2\nquit"
    watcher="wait-screen ScenePlayOn 40\nwait-node pause 120\nwait-no-node pause 60\nwait-node result 1500\nwait 1\nsave-board $work/d0.board\nwait 40\nquit"
    three "$(part d0-end "$watcher")" "$(part d1-end "$pauser")" "$(part d2-end "$resumer")"
    for p in "${pids[@]}"; do wait "$p" || fail "a device's script failed"; done
    same_boards d0 d1
    same_boards d0 d2
    ;;
*)
    echo "usage: online_faults.sh HALMA kill-client|stop-client|kill-master|pause" >&2
    exit 2
    ;;
esac
echo "online fault $case_name: ok"
