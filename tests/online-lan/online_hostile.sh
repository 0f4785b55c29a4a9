#!/bin/bash
# Devices that misbehave, against a room of real game processes on one machine (headless, paced
# together faster than real time, loopback only, --autoplay on every device). The misbehaving
# device is tests/online-lan/hostile_device.py:
#   online_hostile.sh HALMA flood | fields | crowd
# flood   the third device joins through a proxy that, the moment that device's turn is announced,
#         writes 3,000 pause and resume frames at once as its player: the room master drops that
#         device alone at the turn change, the other two stay in the room and end on the same
#         board with the result.
# fields  the same proxy sends the malformed moves 501:abc:def, 501:3:5:7:9 and 501:3\0:5 on the
#         third device's turn, to the room master and to the device: both drop them, nobody is
#         dropped, and all three end on the same board with the result.
# crowd   16 loopback addresses advertise 4 rooms each, with ports that take connections, to a
#         device looking for rooms, faster than the real room answers: the device still lists
#         the room it probed, "alpha", and joins it.
set -u
halma=$1
case_name=$2
here=$(cd "$(dirname "$0")" && pwd)
speed=6
. "$here/../rooms-lan/lan_devices.sh"
rooms=$parts
# At the debug level: the checks read the rooms a search found and the messages received.
device_flags=(--speed "$speed" --autoplay --log-level debug)
free_port() {
    python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
hostile() {  # hostile NAME ARGS...: starts a hostile device (log NAME.log) until it listens
    local name=$1
    shift
    python3 -u "$here/hostile_device.py" "$@" > "$work/$name.log" 2>&1 &
    pids+=($!)
    waitFor "$name" "ready" 10 || fail "the hostile device $name did not start"
}
to_result() {  # the rest of a device's script: play to the result and write the board
    local linger=2
    [ "$1" = d0 ] && linger=40  # the room master's leaving would end the room for the others
    part "$1-end" "wait-screen ScenePlayOn 40\nwait-node result 1500\nwait 1\nsave-board $work/$1.board\nwait $linger\nquit"
}
three() {  # d0 creates the room, d1 and d2 join, d0 starts. $1..$3: each one's last part.
    run d0 "$rooms/to_play_modes.txt" "$rooms/create_alpha.txt" "$(part d0-wait 'wait 24')" \
        "$rooms/start_game.txt" "$1"
    run d1 "$rooms/to_play_modes.txt" "$(part d1-wait 'wait 5')" "$rooms/join_alpha.txt" "$2"
    run d2 "$rooms/to_play_modes.txt" "$(part d2-wait 'wait 9')" "$rooms/join_alpha.txt" "$3"
}
same_boards() {  # same_boards A B: both wrote the same board
    [ -s "$work/$1.board" ] && [ -s "$work/$2.board" ] || fail "$1 or $2 wrote no board"
    diff "$work/$1.board" "$work/$2.board" >&2 || fail "$1 and $2 ended on different boards"
}
logged() {  # logged NAME TEXT: device NAME's log has TEXT
    grep -qF -- "$2" "$work/$1.log" || fail "$1 did not log: $2"
}
nobody_left() {  # nobody_left NAME...: none of them says one of them left, none lost its room
    local name_ other who
    for name_ in "$@"; do
        for other in "$@"; do
            who=$(playerName "$other")
            if [ -n "$who" ] && grep -qF "toast: $who is disconnected" "$work/$name_.log"; then
                fail "$name_ says $other ($who) left"
            fi
        done
        grep -qF "toast: Disconnected from room" "$work/$name_.log" && fail "$name_ lost its room"
    done
    return 0
}

case $case_name in
flood | fields)
    proxy_port=$(free_port)
    # The flood goes out the moment the room master announces the hostile device's turn, so
    # that the room drops it at the turn change: the lost seat's turn passes on every device and
    # no honest device is dropped for it. The malformed moves come a moment into that turn,
    # once it is open on every device.
    delay=0
    [ "$case_name" = fields ] && delay=0.3
    hostile hostile proxy "$case_name" "$proxy_port" "$port" --after "$delay"
    targets_d2="127.0.0.1:$proxy_port"
    if [ "$case_name" = flood ]; then
        three "$(to_result d0)" "$(to_result d1)" "$(part d2-end 'wait 2000')"
    else
        three "$(to_result d0)" "$(to_result d1)" "$(to_result d2)"
    fi
    wait "$pid_d0" || fail "d0's script failed"
    wait "$pid_d1" || fail "d1's script failed"
    [ "$case_name" = fields ] && { wait "$pid_d2" || fail "d2's script failed"; }
    grep -q "^injected" "$work/hostile.log" || fail "the hostile device never had its turn"
    same_boards d0 d1
    if [ "$case_name" = flood ]; then
        logged d0 "sends faster than the room relays"
        nobody_left d0 d1
        logged d0 "toast: $(playerName d2) is disconnected"
        board=$(grep "^board " "$work/d0.board" | cut -d' ' -f2)
        case $board in *4*) fail "the flooder's pawns are still on the board: $board" ;; esac
    else
        same_boards d0 d2
        for name in d0 d2; do
            logged "$name" "msg_code 501 dropped: field 1 is not a number"
            logged "$name" "msg_code 501 dropped: extra field"
            logged "$name" "msg_code 501 dropped: a NUL byte"
        done
        nobody_left d0 d1 d2
        [ "$(grep -c '^rank ' "$work/d0.board")" = 3 ] || fail "the result does not rank all three"
    fi
    ;;
crowd)
    ear=$(free_port)
    slow=$(free_port)
    hostile hostile crowd "$ear" 16 4
    run d0 "$rooms/to_play_modes.txt" "$rooms/create_alpha.txt" "$(part d0-hold 'wait 60\nquit')"
    waitFor d0 "room created" 40 || fail "the room master did not create its room"
    # The crowd answers at once; the real room's answers come 0.4 s late, by then the crowd
    # has had time to fill the list.
    hostile late late "$slow" "$port" 0.4
    targets_d1="127.0.0.2:$ear,127.0.0.1:$slow"
    sed 's/SEARCH/alpha/' "$rooms/search.txt" > "$work/search-alpha.part"
    run d1 "$rooms/to_play_modes.txt" "$work/search-alpha.part" \
        "$(part d1-join 'wait-node room-alpha 8\ntap 683 515\nwait 0.3\ntap 731 173\nwait-screen SceneWaitingRoom 35\nwait 1\nquit')"
    wait "$pid_d1" || fail "d1 did not join alpha"
    logged hostile "advertising 64 rooms"
    # The join view's first listing shows every room found: the crowd took its share of it.
    crowded=$(grep -o "new room: [0-9a-f]* | crowd[0-9]*" "$work/d1.log" | sort -u | wc -l)
    [ "$crowded" -ge 48 ] || fail "the crowd never filled the list (${crowded} of its rooms)"
    logged d0 "seat 1: $(playerName d1)"  # the room master seats the joined player
    ;;
*)
    echo "usage: online_hostile.sh HALMA flood|fields|crowd" >&2
    exit 2
    ;;
esac
echo "online hostile $case_name: ok"
