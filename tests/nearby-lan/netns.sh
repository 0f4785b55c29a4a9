#!/bin/bash
# Nearby play across network namespaces, as on a real LAN: every device runs in a namespace of
# its own, wired by a veth pair to a bridge that lives in one more namespace, so that discovery
# goes by broadcast (no targets given) and nothing touches this machine's own networks.
#
#   tests/nearby-lan/netns.sh PATH/TO/nearby-peer [PATH/TO/halma]
#
# Given the game as well, three `halma` devices then play a whole online game in the first three
# namespaces, the room found by broadcast.
#
# Needs root and iproute2. Exits 77 (skipped) when namespaces cannot be made here.
set -u
PEER=${1:?usage: netns.sh PATH/TO/nearby-peer [PATH/TO/halma]}
HALMA=${2:-}
NS=hnv$$
DEVICES=8          # d0 room master, d1..d5 clients, d6 a sixth client, d7 a second room master
WORK=$(mktemp -d)
declare -a PIDS FDS
FAILED=0

cleanup() {
    for pid in "${PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    for pid in "${PIDS[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
    done
    for ((i = 0; i < DEVICES; i++)); do ip netns del "${NS}d$i" 2>/dev/null; done
    ip netns del "${NS}sw" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

. "$(dirname "$0")/../support/skip.sh"
fail() { echo "FAIL: $*"; FAILED=1; }
ok() { echo "ok: $*"; }

[ "$(id -u)" = 0 ] || skip "needs root"
command -v ip >/dev/null || skip_without_package iproute2 "the ip command is missing"
ip netns add "${NS}sw" 2>/dev/null || skip "cannot make network namespaces"
ip -n "${NS}sw" link add br0 type bridge 2>/dev/null || skip "cannot make a bridge"
ip -n "${NS}sw" link set br0 up
for ((i = 0; i < DEVICES; i++)); do
    ip netns add "${NS}d$i" || skip "cannot make network namespaces"
    ip link add "${NS}v$i" netns "${NS}sw" type veth peer name eth0 netns "${NS}d$i" \
        2>/dev/null || skip "cannot make veth pairs"
    ip -n "${NS}sw" link set "${NS}v$i" master br0 up
    ip -n "${NS}d$i" addr add "10.77.0.$((i + 1))/24" broadcast 10.77.0.255 dev eth0
    ip -n "${NS}d$i" link set eth0 up
    ip -n "${NS}d$i" link set lo up
done
ip netns exec "${NS}d0" true 2>/dev/null || skip "cannot run programs in a network namespace"

start_peer() {
    local i=$1
    mkfifo "$WORK/in$i"
    ip netns exec "${NS}d$i" "$PEER" --heartbeat 200 --timeout 1200 --probe 200 \
        --connect-timeout 3000 <"$WORK/in$i" >"$WORK/out$i" 2>"$WORK/err$i" &
    PIDS[$i]=$!
    disown "$!"  # killed on purpose below: no job notices
    exec {fd}>"$WORK/in$i"
    FDS[$i]=$fd
}
cmd() { echo "$2" >&"${FDS[$1]}"; }
mark() { wc -l <"$WORK/out$1"; }
# wait_line DEVICE EXTENDED_REGEX [FROM_LINE] [SECONDS]: the first matching line after FROM_LINE.
wait_line() {
    local deadline=$(($(date +%s%N) + ${4:-5} * 1000000000))
    while :; do
        local line
        line=$(tail -n +$((${3:-0} + 1)) "$WORK/out$1" | grep -m1 -E "$2") && { echo "$line"; return 0; }
        [ "$(date +%s%N)" -gt "$deadline" ] && return 1
        sleep 0.05
    done
}
# wait_rooms DEVICE COUNT: asks for the room list until it holds COUNT rooms.
wait_rooms() {
    local deadline=$(($(date +%s%N) + 5000000000))
    while [ "$(date +%s%N)" -lt "$deadline" ]; do
        local from
        from=$(mark "$1")
        cmd "$1" rooms
        local header
        header=$(wait_line "$1" '^ROOMS ' "$from" 2) || continue
        [ "${header#ROOMS }" -ge "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

start_peer 0
cmd 0 "create LanRoom"
wait_line 0 '^START_ROOM 1' >/dev/null || fail "room master could not open its room"

# Five clients find the room by broadcast and join in turn, each announcing itself first.
declare -a IDS
for i in 1 2 3 4 5; do
    start_peer "$i"
    cmd "$i" discover
    wait_rooms "$i" 1 || fail "client $i found no room by broadcast"
    from=$(mark "$i")
    cmd "$i" "join-index 0"
    wait_line "$i" '^CONNECTING 1' "$from" >/dev/null || fail "client $i could not join"
    mfrom=$(mark 0)
    cmd "$i" "send 10:1:p$i;"
    line=$(wait_line 0 " 10:1:p$i;\$" "$mfrom") || fail "master did not hear client $i"
    IDS[$i]=$(echo "$line" | cut -d' ' -f2)
done
[ "$(grep -c '^ROOM 0 .* LanRoom$' "$WORK/out1")" -ge 1 ] && ok "broadcast discovery lists the room"
grep -q '^ROOM 1 ' "$WORK/out1" && fail "a room was listed twice"

start_peer 6
cmd 6 discover
wait_rooms 6 1 || fail "sixth client found no room"
cmd 6 "join-index 0"
wait_line 6 '^CONNECTING 0' >/dev/null && ok "a sixth client is refused" || fail "sixth client not refused"

# Relay from client 1 and a message for client 3 only, then one for everybody.
for i in 1 2 3 4 5; do M[$i]=$(mark "$i"); done
cmd 0 "relay ${IDS[1]} 502:1;"
cmd 0 "send-to ${IDS[3]} 209:3;"
cmd 0 "send 510:1;"
for i in 1 2 3 4 5; do
    wait_line "$i" '^MESSAGE SERVER 510:1;$' "${M[$i]}" >/dev/null || fail "client $i missed a broadcast"
    got=$(tail -n +$((M[$i] + 1)) "$WORK/out$i" | grep '^MESSAGE ' | tr '\n' '|')
    want="MESSAGE SERVER 502:1;|"
    [ "$i" = 1 ] && want=""
    [ "$i" = 3 ] && want+="MESSAGE SERVER 209:3;|"
    want+="MESSAGE SERVER 510:1;|"
    [ "$got" = "$want" ] || fail "client $i got '$got', wanted '$want'"
done
ok "relayed and targeted messages"

# A glued burst arrives whole and in order (within what a room master takes from one client at
# once; past it the client alone is dropped).
mfrom=$(mark 0)
cmd 5 "burst 120 511:"
wait_line 0 " 511:119;\$" "$mfrom" >/dev/null || fail "burst did not arrive"
seq_got=$(tail -n +$((mfrom + 1)) "$WORK/out0" | grep "^MESSAGE ${IDS[5]} 511:" | sed 's/.*511://; s/;$//' | tr '\n' ' ')
[ "$seq_got" = "$(seq -s ' ' 0 119) " ] && ok "burst in order" || fail "burst out of order"

# The largest legal message arrives whole.
from=$(mark 1)
cmd 0 "big 4096"
line=$(wait_line 1 '^MESSAGE SERVER [a-z]{4096}$' "$from") && ok "a 4 KiB message arrives whole" ||
    fail "the 4 KiB message did not arrive whole"

# A killed client and a frozen one, by their place in the room (the list closes up before start).
mfrom=$(mark 0)
kill -KILL "${PIDS[2]}"
wait_line 0 '^DISCONNECTED 2$' "$mfrom" >/dev/null && ok "killed client reported as 2" || fail "killed client not reported as 2"
mfrom=$(mark 0)
kill -STOP "${PIDS[4]}"
wait_line 0 '^DISCONNECTED 3$' "$mfrom" 4 >/dev/null && ok "frozen client reported as 3" || fail "frozen client not reported as 3"

# A started room is no longer listed; another open room still is.
start_peer 7
cmd 7 "create Other"
wait_line 7 '^START_ROOM 1' >/dev/null || fail "second room master could not open its room"
cmd 0 "started 1"
sleep 0.2
cmd 6 discover
wait_rooms 6 1 || fail "sixth client found no open room"
sleep 1
from=$(mark 6)
cmd 6 rooms
wait_line 6 '^ROOMS 1$' "$from" >/dev/null && wait_line 6 '^ROOM 0 .* Other$' "$from" >/dev/null &&
    ok "started room no longer listed" || fail "started room still listed"

# The room master lost on every client that is still there.
for i in 1 3 5; do M[$i]=$(mark "$i"); done
kill -KILL "${PIDS[0]}"
for i in 1 3 5; do
    wait_line "$i" '^DISCONNECTED 0$' "${M[$i]}" >/dev/null || fail "client $i did not notice the master go"
done
ok "room master lost on every client"

# A whole online game of three game processes, d0 to d2, on the same namespaces.
if [ -n "$HALMA" ]; then
    for pid in "${PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    NETNS_PREFIX=$NS "$(dirname "$0")/../online-lan/online_game.sh" "$HALMA" 3 10 >"$WORK/game" 2>&1 &&
        ok "three game processes play a whole game found by broadcast" ||
        { fail "the online game across namespaces"; grep -m3 "^FAIL" "$WORK/game"; tail -30 "$WORK/game"; }
fi

if [ "$FAILED" != 0 ]; then
    for ((i = 0; i < DEVICES; i++)); do [ -f "$WORK/out$i" ] && { echo "--- device $i"; grep -v '^LOG' "$WORK/out$i" | cut -c1-160 | tail -20; }; done
    exit 1
fi
echo "all nearby checks passed across namespaces"
