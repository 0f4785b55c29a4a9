#!/usr/bin/env bash
# The first click into a window that does not have the focus is a click: two games side by side
# (as two devices of a room on one screen), the player clicks into the other window, then once
# on this one's play button, which opens the play-mode choice.
#   first_click.sh HALMA
source "$(dirname "$0")/x11_session.sh"
halma=$1
x11_start 1600x900
work=$x11_work

# This game says when its menu has settled (a screenshot file), then waits for the click.
cat >"$work/a.txt" <<SCRIPT
wait-screen SceneMenu 30
wait 2
screenshot $work/ready.png
wait-screen DialogPlaySelects 10
quit
SCRIPT
"$halma" --profile "$work/a" --size 683x384 --tile 1/2 --title "Halma Nuvi — A" \
    --script "$work/a.txt" 2>"$work/a.log" &
game=$!
x11_keep $game
"$halma" --profile "$work/b" --size 683x384 --tile 2/2 --title "Halma Nuvi — B" \
    2>"$work/b.log" &
x11_keep $!

x11_wait 40 "[ -f $work/ready.png ]" || fail "game A did not reach its menu"
a=$(x11_window "Halma Nuvi — A")
b=$(x11_window "Halma Nuvi — B")
[[ -n $a && -n $b ]] || fail "the two windows are not both shown: $(wmctrl -l)"
# Into the other window first: it takes the focus from A.
x11_click "$b" 100 100
x11_wait 5 "[ \$(printf '0x%08x' \$(xdotool getwindowfocus)) = $b ]" ||
    fail "the window manager did not give B the focus"
# One click on A's play button (design 683, 288 in a window of half the design size).
x11_click "$a" 341 240
status=0
wait "$game" || status=$?
((status == 0)) || fail "the first click into the unfocused window was lost (status $status)"
echo "PASS: the first click into a window without the focus opened the play-mode choice"
