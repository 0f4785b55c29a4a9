#!/bin/bash
# Loads the game library beside a mismatched host class under -Xcheck:jni: the load must fail
# with the mismatch named, and the VM must report no JNI fault on the way.
# Arguments: java, the game library's folder, the class path (the mismatched class first).
set -u
java=$1 libdir=$2 classpath=$3
output=$("$java" -Xcheck:jni -Djava.awt.headless=true -Djava.library.path="$libdir" \
  -cp "$classpath" halma.jvmembed.MismatchedNativesCheck 2>&1)
status=$?
printf '%s\n' "$output" | tail -n 20
if grep -qE "WARNING in native method|FATAL ERROR in native method|WARNING: JNI local refs" <<<"$output"; then
  echo "the Java VM reported a JNI fault"
  exit 1
fi
[ $status -eq 0 ] && grep -q "MISMATCHED NATIVES REFUSED" <<<"$output"
