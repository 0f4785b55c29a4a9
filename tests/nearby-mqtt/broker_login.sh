#!/usr/bin/env bash
# halma-broker-login as a player runs it: the account stored in the profile, readable by its
# owner only; no password on stdin, or a bad address, stores nothing and says why in the
# player's own terms (status 2).
#   broker_login.sh HALMA_BROKER_LOGIN
set -euo pipefail
login=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(printf 'alices-secret\n' | "$login" --profile "$work/p" mqtt://broker.example.com alice)
[ "$out" = "stored mqtt://broker.example.com:1883 for alice in $work/p/settings.ini" ] || fail "said: $out"
grep -qx 's desktop.nearby_broker_user=alice' "$work/p/settings.ini" || fail "no user stored"
grep -qx 's desktop.nearby_broker_password=alices-secret' "$work/p/settings.ini" || fail "no password stored"
[ "$(stat -c %a "$work/p/settings.ini")" = 600 ] || fail "settings.ini is not the owner's only"

# refused NAME STDIN EXPECTED_TEXT ARGS...: status 2, the text on stderr, no profile made.
refused() {
    local name=$1 input=$2 text=$3 status=0
    shift 3
    printf '%s' "$input" | "$login" --profile "$work/$name" "$@" 2>"$work/$name.err" || status=$?
    ((status == 2)) || fail "$name: status $status"
    grep -qF -- "$text" "$work/$name.err" || fail "$name: said $(cat "$work/$name.err")"
    if grep -qF -- "--nearby-broker" "$work/$name.err"; then fail "$name: names a flag not given"; fi
    [ ! -e "$work/$name/settings.ini" ] || fail "$name: stored something"
}
refused empty '' "no password on stdin" mqtt://broker.example.com alice
refused blank $'\n' "no password on stdin" mqtt://broker.example.com alice
refused scheme $'pw\n' "the broker address wants mqtt://HOST[:PORT]" http://broker.example.com alice
refused port $'pw\n' "the broker address: 'mqtt://host:99999' wants a port" mqtt://host:99999 alice
echo "PASS: halma-broker-login stores an account and refuses what it cannot store"
