# Sourced by the tests of this folder: a screen of their own for real windows, clicked as a
# person clicks them.
#   source x11_session.sh; x11_start WIDTHxHEIGHT
# starts Xvfb on a display number it picks (-displayfd) and a window manager with click-to-focus
# and title bars (openbox, as on a desktop), exports DISPLAY, and stops both when the test ends.
# A machine without them skips the test (exit 77), or fails it under HALMA_REQUIRE_ALL=1.
set -euo pipefail
# The window tools hand titles ("Halma Nuvi — A") over in the locale's encoding: without one (a
# fresh machine sets none) wmctrl reads them as "N/A". UTF-8 whatever the caller's.
export LC_ALL=C.UTF-8

x11_pids=()
x11_work=$(mktemp -d "${TMPDIR:-/tmp}/halma-x11.XXXXXX")
x11_stop() {
    local status=$?
    for ((i = ${#x11_pids[@]} - 1; i >= 0; i--)); do kill "${x11_pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if ((status != 0)); then
        for log in "$x11_work"/*.log; do
            [ -f "$log" ] && { echo "---- $log" >&2; tail -20 "$log" >&2; }
        done
    fi
    rm -rf "$x11_work"
    exit "$status"
}
trap x11_stop EXIT
. "$(dirname "${BASH_SOURCE[0]}")/../support/skip.sh"
trap 'exit 130' INT TERM

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the process in the background and keeps it to be stopped at the end.
x11_keep() { x11_pids+=("$1"); }

x11_start() {
    local tool package
    for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool wmctrl:wmctrl xwininfo:x11-utils \
        xprop:x11-utils; do
        package=${tool#*:} tool=${tool%%:*}
        command -v "$tool" >/dev/null || skip_without_package "$package" "no $tool"
    done
    local fifo=$x11_work/displayfd
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$fifo" \
        >"$x11_work/xvfb.log" 2>&1 &
    x11_keep $!
    local number
    read -r -t 20 number <"$fifo" || fail "Xvfb did not start"
    export DISPLAY=:$number
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
    openbox --sm-disable >"$x11_work/openbox.log" 2>&1 &
    x11_keep $!
    # openbox has taken the screen once it names itself on the root window.
    x11_wait 20 "wmctrl -m >/dev/null 2>&1" || fail "openbox did not start"
}

# x11_wait SECONDS COMMAND: until COMMAND succeeds; false after SECONDS.
x11_wait() {
    local until=$((SECONDS + $1))
    while ! eval "$2"; do
        ((SECONDS < until)) || return 1
        sleep 0.1
    done
}

# x11_window TITLE_PATTERN: the id of the one window whose title matches (grep -E), or nothing.
x11_window() {
    wmctrl -l | awk '{ id = $1; $1 = $2 = $3 = ""; sub(/^ +/, ""); print id "\t" $0 }' |
        grep -E $'\t'"$1\$" | head -1 | cut -f1
}

# x11_click WINDOW X Y: moves the pointer onto the window's drawable at X, Y and clicks there.
x11_click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# x11_frame WINDOW: "X Y WIDTH HEIGHT TITLE" of the window's frame on the screen (the drawable
# and the borders and title bar the window manager put around it).
x11_frame() {
    local x y w h
    x=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')
    y=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')
    w=$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')
    h=$(xwininfo -id "$1" | sed -n 's/^ *Height: *//p')
    # left, right, top, bottom
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) $(xdotool getwindowname "$1")"
}

# x11_window_sized TITLE_PATTERN WIDTH: the window of that title whose drawable is WIDTH wide
# (a toolkit may keep hidden windows of the same title).
x11_window_sized() {
    local id
    for id in $(wmctrl -l | awk '{ id = $1; $1 = $2 = $3 = ""; sub(/^ +/, ""); print id "\t" $0 }' |
        grep -E $'\t'"$1\$" | cut -f1); do
        [ "$(xwininfo -id "$id" | sed -n 's/^ *Width: *//p')" = "$2" ] && { echo "$id"; return; }
    done
    return 0
}

# x11_close_button WINDOW: clicks the close button on the title bar the window manager drew
# (openbox's theme: the rightmost button, about 10 pixels in from the frame's top-right corner).
x11_close_button() {
    local x y w l r t b
    x=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')
    y=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')
    w=$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    xdotool mousemove "$((x + w + r - 10))" "$((y - t / 2))" click 1
}
