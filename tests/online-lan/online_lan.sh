#!/bin/sh
# An online game across two real game processes on loopback: the screenshot run of
# scripts/online_screenshots.sh, checked from both games' logs. The room master's move reaches
# the client, the client's selection reaches the room master, and both meet after the move.
#   online_lan.sh ROOT BUILD_DIR
set -u
root=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/logs/*.log; do echo "---- $log" >&2; grep -v "listening\|idx" "$log" | tail -30 >&2; done
    exit 1
}
"$root/scripts/online_screenshots.sh" "$build" "$work/shots" "$work/logs" || fail "a game's script failed"
master=$work/logs/master.log
client=$work/logs/client.log
for name in online-room-master online-client-mirror online-client-own; do
    [ -s "$work/shots/$name.png" ] || fail "no $name.png"
done
grep -q "player-1 ready to play" "$master" || fail "the client's play scene did not report"
grep -q "RECEIVE: 504:7;" "$client" || fail "the room master's selection did not reach the client"
grep -q "RECEIVE: 501:7:16;" "$client" || fail "the room master's move did not reach the client"
grep -q "player-1 done listen" "$master" || fail "the client did not report the move shown"
grep -q "RECEIVE: 510:1;" "$client" || fail "the turn was not passed to the client"
grep -q "RECEIVE: 504:6;" "$master" || fail "the client's selection did not reach the room master"
echo "online game across processes: ok"
