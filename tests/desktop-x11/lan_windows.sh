#!/usr/bin/env bash
# scripts/lan_game.sh in windows: every device's window titled with its device and placed
# beside the others where the screen has room (no two overlap), cascaded where it has not (no
# two at the same place); the script stops its games and removes its folder when it is stopped.
#   lan_windows.sh SOURCE_DIR HALMA SCREEN N side-by-side|cascade
source "$(dirname "$0")/x11_session.sh"
root=$1
export HALMA=$2
screen=$3
devices=$4
layout=$5

# play SCREEN N: the frames of N devices' windows ("x y w h title" a line).
play() {
    HALMA=$HALMA "$root/scripts/lan_game.sh" "$2" --size 683x384 >"$x11_work/lan.out" 2>&1 &
    lan=$!
    x11_keep $lan
    x11_wait 30 "[ \$(wmctrl -l | grep -c 'Halma Nuvi — device') = $2 ]" ||
        fail "not $2 windows: $(wmctrl -l)"
    # Placed by the window manager once mapped: give it the moment it takes.
    sleep 0.5
    : >"$x11_work/frames"
    for id in $(wmctrl -l | grep 'Halma Nuvi — device' | cut -d' ' -f1); do
        x11_frame "$id" >>"$x11_work/frames"
    done
    sort -k5 -o "$x11_work/frames" "$x11_work/frames"
}
stop() {
    local folder
    folder=$(sed -n "s/^devices' profiles, scripts and logs: //p" "$x11_work/lan.out")
    kill "$lan"
    wait "$lan" || true
    [ -n "$folder" ] && [ ! -e "$folder" ] || fail "lan_game.sh left its folder $folder"
    [ "$(wmctrl -l | grep -c 'Halma Nuvi')" = 0 ] || fail "games left running: $(wmctrl -l)"
}

x11_start "$screen"
play "$screen" "$devices"
titles=$(cut -d' ' -f5- "$x11_work/frames")
expected="Halma Nuvi — device 1, room master"
for ((k = 2; k <= devices; k++)); do expected+=$'\n'"Halma Nuvi — device $k"; done
[ "$titles" = "$expected" ] || fail "titles: $titles"
# Side by side: no two windows overlap. Cascaded: every window's title bar can be seen and
# grabbed (no two frames share a corner), each frame on the screen.
python3 - "$x11_work/frames" "$screen" "$layout" <<'PY' || fail "$layout: $(cat "$x11_work/frames")"
import sys
frames = [list(map(int, line.split()[:4])) for line in open(sys.argv[1])]
W, H = map(int, sys.argv[2].split("x"))
for i, (x, y, w, h) in enumerate(frames):
    assert 0 <= x and 0 <= y and x < W and y < H, frames[i]
    for (u, v, p, q) in frames[i + 1:]:
        if sys.argv[3] == "side-by-side":
            assert x + w <= u or u + p <= x or y + h <= v or v + q <= y, (frames[i], (u, v, p, q))
        else:
            assert abs(x - u) >= 20 or abs(y - v) >= 20, (frames[i], (u, v, p, q))
PY
stop
echo "PASS: $devices windows $layout on a $screen screen, titled by device"
