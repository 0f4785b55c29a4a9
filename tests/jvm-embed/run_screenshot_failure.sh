#!/bin/bash
# The Java host asked for a screenshot it cannot write: exit status 1 and one line that says
# why, with no stack trace beside it. Arguments: halma-java, a scratch folder.
set -u
host=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
output=$(JAVA_OPTIONS="-Xcheck:jni -Djava.awt.headless=true" "$host" --frames 2 \
  --profile "$scratch/profile" --screenshot "$scratch/no-such-folder/shot.png" 2>&1)
status=$?
printf '%s\n' "$output" | tail -n 20
[ $status -eq 1 ] || { echo "exit status $status, not 1"; exit 1; }
grep -qF "halma-java: cannot write $scratch/no-such-folder/shot.png: no such folder" <<<"$output" ||
  { echo "no line saying why"; exit 1; }
if grep -qE "^\s+at |Exception" <<<"$output"; then echo "a stack trace was printed"; exit 1; fi
