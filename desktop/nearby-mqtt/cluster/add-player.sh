#!/bin/sh
# Adds players' accounts to the cluster (or changes their passwords): for each, one user of the
# HALMA account that may publish only its own status and the envelopes it sends, and read every
# status and the envelopes sent to it. The passwords are read from stdin, one line per name in
# the order given, and stored as bcrypt hashes.
#
#   ./add-player.sh [--file PLAYERS_FILE] NAME...    (default: players.conf beside this script)
#
# A name is 1 to 64 of A-Z a-z 0-9 _ - : nats-server 2.9 takes no '.' in an MQTT topic, and a
# '/', '+', '#', '*' or '>' would change what the permissions match. The nodes read the file when
# they start, or again on SIGHUP (kill -HUP each node's pid, in data/NODE.pid).
set -eu
usage() { echo "usage: $0 [--file PLAYERS_FILE] NAME...   (passwords on stdin, one a line)" >&2; exit 2; }
file=$(dirname "$0")/players.conf
if [ "${1:-}" = --file ]; then
    [ $# -ge 2 ] || usage
    file=$2
    shift 2
fi
[ $# -ge 1 ] || usage
prefix=$(echo "${HALMA_TOPIC_PREFIX:-halma-nuvi}" | tr / .)
# The hash's cost: 2^COST rounds (10 by default; tests take less).
cost=${HALMA_BCRYPT_COST:-10}
for name in "$@"; do
    case $name in
        ''|*[!A-Za-z0-9_-]*) echo "$0: '$name': a name is 1 to 64 of A-Z a-z 0-9 _ -" >&2; exit 2 ;;
    esac
    [ ${#name} -le 64 ] || { echo "$0: '$name' is longer than 64 characters" >&2; exit 2; }
done
tmp=$(mktemp "$file.XXXXXX")
trap 'rm -f "$tmp"' EXIT
chmod 600 "$tmp"
# One line per player. Exact shapes: NATS's '*' is one level, as MQTT's '+'. "$MQTT.sub.>" is
# where the nodes hand a device what its QoS 1 subscriptions bring (no MQTT client can
# subscribe to it by a topic of its own).
script=$(cat <<'PY'
import crypt, os, sys
old, out, prefix, cost, names = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5:]
passwords = sys.stdin.read().split("\n")
if len(passwords) < len(names) or any(not p for p in passwords[:len(names)]):
    sys.exit("add-player.sh: one non-empty password a line on stdin for each name")
lines = {}
if os.path.exists(old):
    for line in open(old):
        if line.startswith('  {user: "'):
            lines[line.split('"')[1]] = line.rstrip("\n")
for name, password in zip(names, passwords):
    hashed = crypt.crypt(password, crypt.mksalt(crypt.METHOD_BLOWFISH, rounds=2 ** cost))
    lines[name] = (f'  {{user: "{name}", password: "{hashed}", permissions: {{'
                   f'publish: {{allow: ["{prefix}.{name}.status", "{prefix}.{name}.to.*"]}}, '
                   f'subscribe: {{allow: ["{prefix}.*.status", "{prefix}.*.to.{name}", '
                   f'"$MQTT.sub.>"]}}}}}}')
with open(out, "w") as f:
    f.write("# Players of the cluster, one a line (add-player.sh).\nusers: [\n")
    for line in lines.values():
        f.write(line + "\n")
    f.write("]\n")
PY
)
python3 -W ignore -c "$script" "$file" "$tmp" "$prefix" "$cost" "$@"
mv "$tmp" "$file"
trap - EXIT
echo "$# player(s) can play on the cluster ($file)"
