#!/usr/bin/env bash
# A LAN game of N devices on this machine, for one person to watch or play alone:
#   scripts/lan_game.sh N [halma flags]
# Starts N `halma` processes, each a device with its own profile, that find each other on
# loopback. The first creates the room "alpha", the others join it, and the room master starts
# the game once all are in; from then on each window plays its own seat (by touches, or by the
# computer with --autoplay). Closing the room master's window ends the room for everyone; when
# it ends, every process this started is stopped.
#
# In windows, each is titled with its device ("Halma Nuvi — device 1, room master") and placed
# beside the others where the screen has room for them all (cascaded where not).
#
# With --headless the devices play on their own (--autoplay is added), paced together (add
# --speed F to play F times faster), and the script prints each device's final board.
#
# The devices' profiles, scripts and logs are in a folder of their own, removed at the end unless
# something failed (or KEEP_WORK=1). HALMA=PATH plays that halma instead of building one.
#
# Examples:  scripts/lan_game.sh 3 --autoplay --size 683x384
#            scripts/lan_game.sh 6 --headless --speed 12
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
devices=${1:-}
if ! [[ $devices =~ ^[2-6]$ ]]; then
    echo "usage: scripts/lan_game.sh N [halma flags]   (N from 2 to 6 devices)" >&2
    exit 2
fi
shift
flags=("$@")
headless=0
for flag in "${flags[@]}"; do
    case $flag in --headless) headless=1 ;; esac
done
if ((headless)); then
    [[ " ${flags[*]} " == *" --autoplay "* ]] || flags+=(--autoplay)
    [[ " ${flags[*]} " == *" --speed"* || " ${flags[*]} " == *" --real-time "* ]] || flags+=(--real-time)
fi

if [[ -n ${HALMA:-} ]]; then
    halma=$HALMA
else
    # Set up and build as `./run.sh play` does, without starting a game.
    "$root/run.sh" play --version >/dev/null
    halma=$root/build/default/desktop/halma
fi
parts=$root/tests/rooms-lan
work=$(mktemp -d "${TMPDIR:-/tmp}/halma-lan.XXXXXX")
port=$((43000 + RANDOM % 2000))
pids=()
stop() {
    local status=$?
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if ((status == 0 || status == 130)) && [[ ${KEEP_WORK:-0} != 1 ]]; then
        rm -rf "$work"
    else
        echo "devices' profiles, scripts and logs kept in $work" >&2
    fi
}
trap stop EXIT
trap 'exit 130' INT TERM

echo "devices' profiles, scripts and logs: $work"
for ((k = 0; k < devices; k++)); do
    script=$work/d$k.txt
    cat "$parts/to_play_modes.txt" > "$script"
    if ((k == 0)); then
        cat "$parts/create_alpha.txt" >> "$script"
        echo "wait $((devices * 4 + 12))" >> "$script"
        cat "$parts/start_game.txt" >> "$script"
    else
        echo "wait $((2 + 4 * k))" >> "$script"
        cat "$parts/join_alpha.txt" >> "$script"
    fi
    if ((headless)); then
        linger=2
        ((k == 0)) && linger=40
        printf 'wait-screen ScenePlayOn 40\nwait-node result 3000\nwait 1\nsave-board %s\nwait %d\nquit\n' \
            "$work/d$k.board" "$linger" >> "$script"
    fi
    window=()
    if ((!headless)); then
        title="Halma Nuvi — device $((k + 1))"
        ((k == 0)) && title+=", room master"
        window=(--title "$title" --tile "$((k + 1))/$devices")
    fi
    "$halma" "${window[@]}" "${flags[@]}" --profile "$work/d$k" --nearby-targets "127.0.0.1:$port" \
        --nearby-port "$port" --script "$script" 2> "$work/d$k.log" &
    pids+=($!)
done
echo "started $devices devices (room master: process ${pids[0]}); logs in $work/d*.log"

if ((headless)); then
    status=0
    for p in "${pids[@]}"; do wait "$p" || status=1; done
    for ((k = 0; k < devices; k++)); do
        echo "--- device $k"
        cat "$work/d$k.board" 2>/dev/null || { echo "no board (see $work/d$k.log)"; status=1; }
    done
    exit $status
fi
# In windows: the room ends with its master.
wait "${pids[0]}" || true
