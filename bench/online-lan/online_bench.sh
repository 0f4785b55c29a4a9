#!/bin/bash
# Online games between real game processes on loopback, timed from the devices' own logs
# (--log-time stamps every line with the wall clock, which all processes on one machine share):
#   online_bench.sh HALMA
# 1. A whole 6-device game at 12 game seconds a second: its wall time, moves and messages.
# 2. Touch to display: 3 devices in real time for 90 s of play; for every move, the time from the
#    mover's own move line (the touch on the hole) to the same move's line on each other device,
#    beside one loopback hop in the same run (the mover's move to the room master receiving it).
set -eu
halma=$1
game=$(cd "$(dirname "$0")/../../tests/online-lan" && pwd)/online_game.sh
kept() { sed -n 's/^kept //p' "$1"; }

# The runs' outputs in a folder of this run's own, so that two runs never share a file.
out=$(mktemp -d "${TMPDIR:-/tmp}/online_bench.XXXXXX")
whole= latency=
trap 'rm -rf "$out" ${whole:+"$whole"} ${latency:+"$latency"}' EXIT
# Every message received is a debug line, stamped with the wall clock.
flags="--log-time --log-level debug"
start=$(date +%s.%N)
KEEP_WORK=1 HALMA_FLAGS=$flags "$game" "$halma" 6 12 >"$out/6.out" 2>"$out/6.err"
end=$(date +%s.%N)
whole=$(kept "$out/6.err")
KEEP_WORK=1 HALMA_FLAGS=$flags PLAY_SECONDS=90 "$game" "$halma" 3 1 >"$out/3.out" 2>"$out/3.err"
latency=$(kept "$out/3.err")

python3 - "$whole" 6 "$start" "$end" "$latency" 3 <<'PY'
import re, statistics, sys
whole, n6, start, end, latency, n3 = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]), sys.argv[5], int(sys.argv[6])
MOVE = re.compile(r'^(\d+\.\d+) move (\d+): seat (\d+) ')
RECV = re.compile(r'^(\d+\.\d+) RECEIVE: (\d+):')
def read(folder, n):
    moves, received = [], []
    for d in range(n):
        m, r = {}, []
        for line in open(f"{folder}/d{d}.log", errors="replace"):
            if (x := MOVE.match(line)):
                m.setdefault((int(x.group(3)), int(x.group(2))), float(x.group(1)))
            elif (x := RECV.match(line)):
                r.append((float(x.group(1)), int(x.group(2))))
        moves.append(m)
        received.append(r)
    return moves, received

moves, received = read(whole, n6)
first = min(t for t, _ in received[0]) if received[0] else start
last = max(moves[0].values())
print(f"6-device game: {len(moves[0])} moves; whole run {end - start:.1f} s wall (room, start and result "
      f"included); first message to last move {last - first:.1f} s wall = {(last - first) * 12:.0f} s of game "
      f"at 12x")
total = sum(len(r) for r in received)
master = len(received[0])
print(f"  messages received: room master {master}, all devices {total}; "
      f"{total / len(moves[0]):.1f} a move; {total / (last - first):.0f} a second at 12x")

moves, received = read(latency, n3)
hops, shows = [], []
for seat in range(n3):
    for (s, number), t in moves[seat].items():
        if s != seat:
            continue
        for d in range(n3):
            if d != seat and (s, number) in moves[d]:
                shows.append((moves[d][(s, number)] - t) * 1000)
        if seat != 0:
            after = [rt for rt, code in received[0] if code == 501 and rt >= t - 0.001]
            if after:
                hops.append((min(after) - t) * 1000)
def summary(values):
    values = sorted(values)
    return (f"median {statistics.median(values):.1f} ms, 90% {values[int(len(values) * 0.9)]:.1f} ms, "
            f"max {values[-1]:.1f} ms over {len(values)}")
print("touch to display on another device (3 devices, real time):", summary(shows))
print("  beside one loopback hop, mover to room master:", summary(hops))
PY
