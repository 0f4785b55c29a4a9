#!/bin/bash
# Fails when this machine has a JDK but the build's suite holds no JVM check of the host bridge.
# Argument: the build folder.
set -u
build=$1
jdk=
for javac in "$(command -v javac 2>/dev/null)" /usr/lib/jvm/*/bin/javac; do
  [ -x "$javac" ] || continue
  home=$(dirname "$(dirname "$(readlink -f "$javac")")")
  if [ -f "$home/include/jni.h" ]; then jdk=$home; break; fi
done
if [ -z "$jdk" ]; then
  echo "no JDK on this machine: nothing to check"
  exit 0
fi
count=$(ctest --test-dir "$build" -N -R '^jvm\.' | sed -n 's/^Total Tests: //p')
echo "JDK at $jdk; JVM checks in the suite: ${count:-0}"
if [ "${count:-0}" -lt 2 ]; then
  echo "the JVM checks of the host bridge are missing from a build on a machine with a JDK"
  exit 1
fi
