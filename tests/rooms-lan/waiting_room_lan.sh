#!/bin/bash
# The waiting room across three real game processes on one machine (headless, paced to the wall
# clock, loopback targets): a room master creates "alpha"; B joins; C joins, leaves and joins
# again; the master starts and every device opens the online game.
#   waiting_room_lan.sh HALMA
set -u
if (($# < 1)); then echo "usage: waiting_room_lan.sh HALMA" >&2; exit 2; fi
halma=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lan_devices.sh"

# All three start together; the joiners wait on the play-mode choice until the room is up.
run master "$here/to_play_modes.txt" "$here/create_alpha.txt" \
    "$(part m-wait 'wait 0.5\nexpect-text seatName0 You\nwait 27.5')" \
    "$here/start_game.txt" "$(part m-end 'quit')"
run b "$here/to_play_modes.txt" "$(part b-wait 'wait 5')" "$here/join_alpha.txt" \
    "$(part b-end 'wait 0.5\nexpect-text seatName1 You\nwait 40\nquit')"
run c "$here/to_play_modes.txt" "$(part c-wait 'wait 9')" "$here/join_alpha.txt" \
    "$here/leave_and_rejoin.txt" "$here/join_alpha.txt" \
    "$(part c-end 'wait 0.5\nexpect-text seatName2 You\nwait 30\nquit')"
for p in "${pids[@]}"; do wait "$p" || fail "a device's script failed"; done

b=$(playerName b)
c=$(playerName c)
# Every join announced itself once: B, C, and C again.
[ "$(count master 'RECEIVE: 10:1:')" = 3 ] || fail "the master heard $(count master 'RECEIVE: 10:1:') joins"
grep -qF "seat 1: $b" "$work/master.log" || fail "B did not fill seat 1 on the master"
[ "$(count master "seat 2: $c")" = 2 ] || fail "C did not fill seat 2 twice on the master"
grep -qF "seat 0: You" "$work/master.log" || fail "the master's own seat"
grep -qF "seat 1: You" "$work/b.log" || fail "B's own seat"
grep -qF "seat 2: $c" "$work/b.log" || fail "B did not see C"
# B asked for its index whenever the roster changed, and was answered.
[ "$(count b 'msg_code: 209')" -ge 3 ] || fail "B's index answers: $(count b 'msg_code: 209')"
for name in master b c; do
    grep -qF "analytics: screen ScenePlayOn" "$work/$name.log" || fail "$name did not start"
done
echo "waiting room across processes: ok"
