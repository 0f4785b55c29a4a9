#!/bin/bash
# Rooms across real game processes on one machine: headless `halma` runs paced to the wall
# clock, each with its own profile, finding each other through loopback targets.
#   rooms_lan.sh HALMA
# One device creates "alpha" (after a refused short name); a second finds it, joins and reaches
# the waiting room; a third lists it when searching "alp", a fourth lists nothing for "Alp".
set -u
if (($# < 1)); then echo "usage: rooms_lan.sh HALMA" >&2; exit 2; fi
halma=$1
here=$(cd "$(dirname "$0")" && pwd)
# Every process listens for probes on the same free port and probes it on loopback.
. "$here/lan_devices.sh"

run master "$here/to_play_modes.txt" "$here/create_alpha.txt" "$(part hold 'wait 40\nquit')"
waitFor master "room created" 40 || fail "the room master did not create its room"
grep -qF "toast: Require at least four characters" "$work/master.log" ||
    fail "the short name was not refused"

run joiner "$here/to_play_modes.txt" "$here/join_alpha.txt" "$(part quit1 'wait 1\nquit')"
sed 's/SEARCH/alp/' "$here/search.txt" > "$work/search-lower.part"
run lower "$here/to_play_modes.txt" "$work/search-lower.part" \
    "$(part lower-end 'wait-node room-alpha 7\nquit')"
sed 's/SEARCH/Alp/' "$here/search.txt" > "$work/search-upper.part"
run upper "$here/to_play_modes.txt" "$work/search-upper.part" \
    "$(part upper-end 'wait 6\nexpect-no-node room-alpha\nquit')"

for name in joiner lower upper; do
    eval "pid=\$pid_$name"
    wait "$pid" || fail "$name: its script failed"
done
grep -qF "toast: Joined room, retrieving room data" "$work/joiner.log" || fail "no join toast"
grep -qF "toast: No room found, click refresh or start creating one" "$work/upper.log" ||
    fail "the case-sensitive search did not end with its toast"
new_players=$(grep -c "RECEIVE: 10:1:" "$work/master.log")
[ "$new_players" = 1 ] || fail "the room master heard $new_players new-player messages"
name=$(playerName joiner)
grep -qF "RECEIVE: 10:1:$name;" "$work/master.log" || fail "the new player was not $name"
kill "$pid_master" 2>/dev/null
echo "rooms across processes: ok"
