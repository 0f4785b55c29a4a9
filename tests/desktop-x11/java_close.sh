#!/usr/bin/env bash
# The Java host's close button mid-game opens the game's pause dialog, as halma's does, so that
# the game can be saved; on the menu it ends the run (status 0). Played by clicks: the menu,
# New game, a seat for a person, play; the close button on the title bar; the pause dialog's
# home; the close button again.
#   java_close.sh HALMA_JAVA
source "$(dirname "$0")/x11_session.sh"
java_host=$1
x11_start 1600x900
work=$x11_work
log=$work/java.log

"$java_host" --profile "$work/p" --size 683x384 --seed 4 >"$work/java.out" 2>"$log" &
game=$!
x11_keep $game

# until_screen NAME [COUNT]: the host has logged the screen COUNT times (1 unless given).
until_screen() {
    x11_wait 30 "[ \$(grep -c 'analytics screen $1\$' '$log') -ge ${2:-1} ]" ||
        fail "the game did not show $1 (${2:-1})"
    # The screen's buttons come in with its opening transition.
    sleep 1.5
}
# tap X Y: a click at a design position of the 1366 x 768 screen (origin bottom-left), in a
# window of half that size.
tap() { x11_click "$window" $(($1 / 2)) $(((768 - $2) / 2)); sleep 0.6; }

until_screen SceneMenu
window=$(x11_window_sized 'Halma Nuvi' 683)
[ -n "$window" ] || fail "no game window: $(wmctrl -l)"
tap 683 288
until_screen DialogPlaySelects
tap 448 407
until_screen ScenePlayerSelects
# Seat 0 and seat 3 for people (none -> computer -> person), then play.
tap 683 663
tap 683 663
tap 683 106
tap 683 106
tap 683 384
until_screen ScenePlayOff

x11_close_button "$window"
sleep 2
kill -0 "$game" 2>/dev/null || fail "the close button mid-game ended the Java host at once"
# The pause dialog is up: its home button leads to the menu.
tap 629 372
until_screen SceneMenu 2
x11_close_button "$window"
status=0
x11_wait 15 "! kill -0 $game 2>/dev/null" || fail "the close button on the menu did not end the run"
wait "$game" || status=$?
((status == 0)) || fail "status $status after the close button on the menu"
echo "PASS: the Java host's close button opens the pause dialog mid-game and ends the run on the menu"
