#!/usr/bin/env bash
# Start-up failures of a game that was to open a window are said in a message box too, with the
# words of its stderr line; the player's click on OK ends it with the same status (1) as before.
# Headless, no box.
#   startup_box.sh HALMA
source "$(dirname "$0")/x11_session.sh"
halma=$1
x11_start 1600x900
work=$x11_work

# expect_box NAME TEXT [env NAME=VALUE...] -- HALMA_FLAGS...
expect_box() {
    local name=$1 text=$2
    shift 2
    local env=()
    while [[ $1 != -- ]]; do env+=("$1"); shift; done
    shift
    env "${env[@]}" "$halma" "$@" 2>"$work/$name.log" &
    local game=$!
    x11_keep $game
    # The line first; the game's own window, if it opened, is gone by then.
    x11_wait 20 "grep -qxF 'halma: $text' '$work/$name.log'" ||
        fail "$name: stderr says $(tail -1 "$work/$name.log")"
    x11_wait 20 "[ -n \"\$(x11_window 'Halma Nuvi')\" ]" || fail "$name: no message box"
    local box
    box=$(x11_window 'Halma Nuvi')
    # The box's one button, OK, sits in the middle of its bottom row.
    local w h
    w=$(xwininfo -id "$box" | sed -n 's/^ *Width: *//p')
    h=$(xwininfo -id "$box" | sed -n 's/^ *Height: *//p')
    x11_click "$box" $((w / 2)) $((h - 28))
    local status=0
    wait "$game" || status=$?
    ((status == 1)) || fail "$name: status $status after OK"
    x11_wait 5 "[ -z \"\$(x11_window 'Halma Nuvi')\" ]" || fail "$name: the box stayed"
    echo "ok: $name"
}

expect_box profile 'the game did not start: halma_nuvi_create: the profile folder "/proc/1/no-profile" cannot be made' \
    -- --profile /proc/1/no-profile
expect_box content 'the game did not start: halma_nuvi_create: the resource folder "/no/such/content" does not exist' \
    -- --profile "$work/p" --resources /no/such/content
# A display, but no way to open a window on it: a video driver this machine has no server for.
expect_box window 'cannot open a window (try --headless)' SDL_VIDEODRIVER=wayland -- --profile "$work/p"

# Headless: the line alone, at once.
status=0
timeout 20 "$halma" --headless --profile /proc/1/no-profile 2>"$work/headless.log" || status=$?
((status == 1)) || fail "headless: status $status"
[ -z "$(x11_window 'Halma Nuvi')" ] || fail "headless: a box"
echo "PASS: start-up failures in a message box, same words as stderr, status 1"
