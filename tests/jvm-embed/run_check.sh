#!/bin/bash
# Runs the embedded-game check in a Java VM under -Xcheck:jni, headless, and fails on any JNI
# warning or a missing log line of the callbacks.
# Arguments: java, the game library, the folders of the other native libraries (colon-separated),
# the class path, the exported-call list, the resource folder, a scratch folder, nearby-peer.
set -u
java=$1 library=$2 libdirs=$3 classpath=$4 exports=$5 resources=$6 scratch=$7 peer=$8
rm -rf "$scratch"
mkdir -p "$scratch"
output=$("$java" -Xcheck:jni -Dfile.encoding=UTF-8 -Djava.awt.headless=true -Dhalma.firstName=Tester \
  -Djava.library.path="$(dirname "$library"):$libdirs" -cp "$classpath" \
  halma.jvmembed.EmbeddedGameCheck "$exports" "$library" "$resources" "$scratch/profile" \
  "$peer" 2>&1)
status=$?
printf '%s\n' "$output" | grep -v "^host call:" | tail -n 60
if [ $status -ne 0 ]; then
  echo "the check exited with $status"
  exit 1
fi
if grep -qE "WARNING in native method|FATAL ERROR in native method|WARNING: JNI local refs" <<<"$output"; then
  echo "the Java VM reported a JNI fault"
  exit 1
fi
# What the nearby callbacks log, in the game's own words (the last one came over the LAN).
for line in "OS: before the game" "OS: from the check ✓" "new player: check-player" "DC: 3" \
    "RECEIVE: no message | check-sender" "toast: Zug gewählt: ünïcödé ✓" \
    "RECEIVE: 999:hello from the peer;"; do
  grep -qF "$line" <<<"$output" || { echo "missing log line: $line"; exit 1; }
done
grep -q "EMBEDDED GAME OK" <<<"$output" || { echo "the check did not finish"; exit 1; }
