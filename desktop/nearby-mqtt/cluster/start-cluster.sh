#!/bin/bash
# Starts the three nodes of the cluster on this machine from this folder (MQTT on loopback ports
# 1883, 1884 and 1885), each with its log in data/NODE.log, and waits until all three take MQTT
# connections. Stop them with ./start-cluster.sh stop.
#
#   ./add-player.sh alice   # once per player, the password on stdin
#   ./start-cluster.sh
#   halma --nearby-broker mqtt://127.0.0.1:1883,mqtt://127.0.0.1:1884,mqtt://127.0.0.1:1885
set -eu
cd "$(dirname "$0")"
server=${NATS_SERVER:-$(command -v nats-server || echo /usr/sbin/nats-server)}
if [ "${1:-}" = stop ]; then
    for node in a b c; do
        [ -f data/$node.pid ] && kill "$(cat data/$node.pid)" 2>/dev/null || true
        rm -f data/$node.pid
    done
    exit 0
fi
[ -x "$server" ] || { echo "$0: nats-server is not installed (apt-get install nats-server)" >&2; exit 1; }
[ -f players.conf ] || { echo "$0: no players yet: ./add-player.sh NAME (password on stdin)" >&2; exit 1; }
mkdir -p data
for node in a b c; do
    "$server" -c node-$node.conf >> data/$node.log 2>&1 &
    echo $! > data/$node.pid
done
for port in 1883 1884 1885; do
    tries=0
    until (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -lt 100 ] || { echo "$0: no node took MQTT on port $port (see data/*.log)" >&2; exit 1; }
        sleep 0.1
    done
done
echo "cluster up: mqtt://127.0.0.1:1883,mqtt://127.0.0.1:1884,mqtt://127.0.0.1:1885"
