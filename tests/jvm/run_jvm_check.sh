#!/bin/bash
# Runs the host-bridge check in a Java VM under -Xcheck:jni and fails on any JNI warning.
# Arguments: java, the folder of the native library, the class folders' parent, mode.
set -u
java=$1 libdir=$2 classes=$3 mode=$4
loaderPath=("$classes/harness")
if [ "$mode" = present ]; then loaderPath+=("$classes/host"); fi

output=$("$java" -Xcheck:jni -Djava.library.path="$libdir" -cp "$classes/launcher" \
  halma.jvmlaunch.Launcher "$mode" "${loaderPath[@]}" 2>&1)
status=$?
printf '%s\n' "$output"
if [ $status -ne 0 ]; then
  echo "the check exited with $status"
  exit 1
fi
if grep -qE "WARNING in native method|FATAL ERROR in native method|WARNING: JNI local refs" <<<"$output"; then
  echo "the Java VM reported a JNI fault"
  exit 1
fi
grep -q "HOST BRIDGE OK ($mode)" <<<"$output" || { echo "the check did not finish"; exit 1; }
