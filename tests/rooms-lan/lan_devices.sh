# Sourced by the tests that run several `halma` processes as the devices of one room on this
# machine: headless, each with its own profile, finding each other through loopback targets on a
# free port. Set `halma` (the executable) before sourcing; afterwards `device_flags` holds the
# flags every device gets (paced to the wall clock unless a test changes it, and logging at the
# debug level: the tests read every message received).
#   HALMA_FLAGS    more flags for every device (benchmarks: --log-time)
#   NETNS_PREFIX   run device NAME in the network namespace ${NETNS_PREFIX}NAME and find the room
#                  by broadcast (tests/nearby-lan/netns.sh makes the namespaces)
#   KEEP_WORK      keep the devices' folder (profiles, scripts, logs) and print where it is
#   targets_NAME   the --nearby-targets of device NAME (default: 127.0.0.1 on the shared port)
#   HALMA_TEST_SLOWDOWN  N: `paced SPEED` answers SPEED / N (at least 1), for builds whose
#                  devices run several times slower (the sanitizers): a script's waits then leave
#                  them as much real time as on the default build
# Everything started here is killed and the folder removed when the test ends.
parts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)  # the script parts of the room screens
work=$(mktemp -d)
pids=()
device_flags=(--real-time --log-level debug)
port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

lan_cleanup() {
    for p in "${pids[@]}"; do
        kill -CONT "$p" 2>/dev/null
        kill -9 "$p" 2>/dev/null
    done
    if [ -n "${KEEP_WORK:-}" ]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}
trap lan_cleanup EXIT

fail() {  # fail MESSAGE: says why with the end of every device's log, and ends the test
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        echo "---- $log" >&2
        grep -v "listen\|PanelRoom\|ads:\|analytics:" "$log" | tail -30 >&2
    done
    exit 1
}
part() {  # part NAME TEXT: a script part written on the spot (TEXT takes \n)
    printf '%b\n' "$2" > "$work/$1.part"
    echo "$work/$1.part"
}
run() {  # run NAME SCRIPT_PARTS...: starts device NAME on the parts joined; its pid in pid_NAME
    local name=$1
    shift
    cat "$@" > "$work/$name.txt"
    local targets_of="targets_$name"  # a test may give a device targets of its own
    local wrap=() net=(--nearby-targets "${!targets_of:-127.0.0.1:$port}")
    if [ -n "${NETNS_PREFIX:-}" ]; then
        wrap=(ip netns exec "${NETNS_PREFIX}$name")
        net=()
    fi
    # shellcheck disable=SC2086
    "${wrap[@]}" "$halma" --headless "${device_flags[@]}" ${HALMA_FLAGS:-} \
        --seed "$((RANDOM + 1))" --profile "$work/$name" "${net[@]}" --nearby-port "$port" \
        --script "$work/$name.txt" 2> "$work/$name.log" &
    pids+=($!)
    eval "pid_$name=$!"
}
waitFor() {  # waitFor NAME TEXT SECONDS: until device NAME's log shows TEXT
    for _ in $(seq $(($3 * 10))); do
        grep -qF -- "$2" "$work/$1.log" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
count() { grep -c -- "$2" "$work/$1.log"; }  # count NAME TEXT: lines of the log with TEXT
paced() {  # paced SPEED: the game speed for the devices of this build (HALMA_TEST_SLOWDOWN)
    local slowdown=${HALMA_TEST_SLOWDOWN:-1}
    echo $(((($1 + slowdown - 1) / slowdown)))
}
playerName() { grep -o "playerName: .*" "$work/$1.log" | tail -1 | cut -d' ' -f2; }
