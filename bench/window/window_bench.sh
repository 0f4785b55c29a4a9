#!/bin/bash
# What a real window costs: halma in a 1366 x 768 window on Xvfb (no graphics card), measured
# from the outside, beside one framebuffer copy measured in the same run:
#   window_bench.sh BUILD_DIR [DISPLAY_NUMBER] [--whole-game]
# 1. Start-up: from launching halma (the default drawing choice) to its first frame shown, five
#    times, and what it chose.
# 2. CPU a frame, with --drawing cpu, on each screen: the main menu, six computers playing, the
#    waiting room of a room this device made; the process's CPU ticks (every thread, from /proc)
#    once the screen is up, by the frames --show-fps reported meanwhile, as framebuffer copies
#    (bench_embed's FramebufferCopy, run just before).
# 3. Peak memory (VmHWM) of each of those runs, and with --whole-game of a whole six-seat game
#    of computers with the default drawing choice (several minutes of real time).
set -eu
build=$(cd "$1" && pwd)
number=${2:-95}
whole=${3:-}
halma=$build/desktop/halma
copybench=$build/bench/embed/bench_embed
for program in "$halma" "$copybench"; do
    [ -x "$program" ] || { echo "no $program: build the game and its benchmarks first" >&2; exit 1; }
done
work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
if [ -e "/tmp/.X11-unix/X$number" ]; then
    echo "display :$number is taken: give another number" >&2
    exit 1
fi
Xvfb ":$number" -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
export DISPLAY=":$number"

copy_us=$("$copybench" --benchmark_filter='^BM_FramebufferCopy$' --benchmark_format=csv \
    2>/dev/null | awk -F, '/^"BM_FramebufferCopy"/ {print $4}')
echo "one framebuffer copy (1366 x 768 RGBA, bench_embed): $copy_us us"

# Runs halma with a script; its log in $work/NAME.log, its peak memory in $work/NAME.hwm.
run() {
    local name=$1 script=$2
    shift 2
    printf '%s\n' "$script" >"$work/$name.txt"
    "$halma" --profile "$work/profile-$name" --log-time --script "$work/$name.txt" "$@" \
        2>"$work/$name.log" &
    local pid=$! hwm=0
    : >"$work/$name.cpu"
    while kill -0 "$pid" 2>/dev/null; do
        local now
        now=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
        [ -n "$now" ] && [ "$now" -gt "$hwm" ] && hwm=$now
        # The wall clock and the process's CPU ticks (user and system, every thread).
        stat=$(cut -d' ' -f14,15 "/proc/$pid/stat" 2>/dev/null || true)
        [ -n "$stat" ] && echo "$(date +%s.%N) $stat" >>"$work/$name.cpu"
        sleep 0.5
    done
    wait "$pid" || { echo "halma failed on $name:" >&2; tail -5 "$work/$name.log" >&2; exit 1; }
    echo "$hwm" >"$work/$name.hwm"
}

# The CPU a frame of a run from `from` seconds after its first log line to its end: CPU ticks
# of the process over that time (from /proc) by the frames --show-fps reported in it, in copies.
per_frame() {
    python3 - "$work/$1.log" "$work/$1.cpu" "$2" "$copy_us" "$(getconf CLK_TCK)" <<'PY'
import re, sys
log, cpu, start, copy, tick = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
lines = open(log, errors="replace").read().splitlines()
t0 = float(lines[0].split()[0])
reports = []  # (time, fps) of every 5 s report
for l in lines:
    m = re.match(r'^(\d+\.\d+) frames: ([\d.]+) fps', l)
    if m:
        reports.append((float(m.group(1)), float(m.group(2))))
reports = [r for r in reports if r[0] - 5 >= t0 + start]
samples = [(float(a), int(b) + int(c)) for a, b, c in (l.split() for l in open(cpu))]
if not reports or not samples:
    print("no reports")
    sys.exit()
begin, end = reports[0][0] - 5, reports[-1][0]
inside = [s for s in samples if begin <= s[0] <= end]
if len(inside) < 2:
    print("too short")
    sys.exit()
seconds = inside[-1][0] - inside[0][0]
frames = sum(f for _, f in reports) / len(reports) * seconds
us = (inside[-1][1] - inside[0][1]) / tick / frames * 1e6
print(f"{us:.0f} us a frame, {us / copy:.1f} copies ({frames:.0f} frames, "
      f"{sum(f for _, f in reports) / len(reports):.1f} fps)")
PY
}

echo "start-up to the first frame (--drawing auto):"
for i in 1 2 3 4 5; do
    begin=$(date +%s.%N)
    run "start$i" "wait 1
quit"
    python3 - "$begin" "$work/start$i.log" <<'PY'
import sys
begin, log = float(sys.argv[1]), sys.argv[2]
lines = open(log, errors="replace").read().splitlines()
shown = next((float(l.split()[0]) for l in lines if "first frame shown" in l), None)
choice = next((l.split(" ", 2)[2] for l in lines if "graphics" in l or "renderer" in l), "?")
print(f"  {shown - begin:.3f} s ({choice})" if shown else f"  no first frame in the log ({choice})")
PY
done
echo "  peak memory: $(cat "$work/start1.hwm") kB"

SIX="wait-screen SceneMenu 10
wait 1
tap 683 288
wait-screen DialogPlaySelects 3
wait 0.8
tap 448 407
wait-screen ScenePlayerSelects 3
wait 0.8
tap 683 663
wait 0.3
tap 905 508
wait 0.3
tap 924 244
wait 0.3
tap 683 106
wait 0.3
tap 441 243
wait 0.3
tap 462 508
wait 0.3
tap 683 384
wait-screen ScenePlayOff 5"
ROOM="wait-screen SceneMenu 10
wait 1
tap 683 288
wait-screen DialogPlaySelects 3
wait 0.8
tap 919 407
wait 1.2
wait-screen DialogPlaySelects 3
wait 0.6
tap 921 344
wait 1
tap 683 379
text Picnic
tap 683 600
wait 0.3
tap 683 293
wait-screen SceneWaitingRoom 12"

echo "CPU a frame with --drawing cpu (median of the 5 s reports once the screen is up):"
run menu "wait 32
quit" --drawing cpu --show-fps
echo "  main menu: $(per_frame menu 10), peak $(cat "$work/menu.hwm") kB"
run six "$SIX
wait 30
quit" --drawing cpu --show-fps
echo "  six computers: $(per_frame six 17), peak $(cat "$work/six.hwm") kB"
port=$((44000 + $$ % 2000))
run room "$ROOM
wait 25
quit" --drawing cpu --show-fps --nearby-port "$port" --nearby-targets "127.0.0.1:$port"
echo "  waiting room: $(per_frame room 20), peak $(cat "$work/room.hwm") kB"

if [ "$whole" = "--whole-game" ]; then
    begin=$(date +%s)
    run game "$SIX
wait-node result 1500
wait 3
quit" --show-fps
    echo "a whole six-seat game of computers (--drawing auto): $(( $(date +%s) - begin )) s," \
        "peak memory $(cat "$work/game.hwm") kB, CPU $(per_frame game 17)"
fi
