#!/bin/bash
# Runs a check of the host bridge in a Java VM under -Xcheck:jni and fails on any JNI fault.
# Arguments: java, the folder of the native library, the class folders' parent, mode, and the
# number of fresh VMs to run it in (1 unless given).
#   present / missing: the host-bridge check with or without the host classes
#   stress: the many-threads check (ThreadStressCheck), with the host classes
# HALMA_JVM_PRELOAD, when set, is preloaded into the VM (the sanitizer runtime of a sanitized
# library must come first), with ASAN_OPTIONS fit for a VM: it handles its own SIGSEGV and keeps
# memory a leak check would report.
set -u
java=$1 libdir=$2 classes=$3 mode=$4 runs=${5:-1}
loaderPath=("$classes/harness")
if [ "$mode" != missing ]; then loaderPath+=("$classes/host"); fi
vmFlags=(-Xcheck:jni)
vmEnv=(env)
case "$mode" in
  # The resident memory the check watches is what the native side keeps: a fixed Java heap,
  # touched at the start, and one malloc arena (each of 16 busy threads would otherwise grow an
  # arena of its own, some 50 MB in all, that stays flat from then on).
  stress)
    marker="THREAD STRESS OK"
    vmFlags+=(-Xms128m -Xmx128m -XX:+AlwaysPreTouch)
    vmEnv+=(MALLOC_ARENA_MAX=1)
    ;;
  *) marker="HOST BRIDGE OK ($mode)" ;;
esac
if [ -n "${HALMA_JVM_PRELOAD:-}" ]; then
  vmEnv+=("LD_PRELOAD=$HALMA_JVM_PRELOAD"
    "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:halt_on_error=1:quarantine_size_mb=16:thread_local_quarantine_size_kb=64"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT
for ((run = 1; run <= runs; run++)); do
  # A VM that hangs (a lock taken twice, a corrupted cache walked for ever) is a fault too.
  timeout --kill-after=10 120 "${vmEnv[@]}" "$java" "${vmFlags[@]}" -Dfile.encoding=UTF-8 -Djava.library.path="$libdir" -cp "$classes/launcher" \
    halma.jvmlaunch.Launcher "$mode" "${loaderPath[@]}" >"$out" 2>&1
  status=$?
  fault=
  if [ $status -eq 124 ] || [ $status -eq 137 ]; then
    fault="the check hung: no end after 120 s"
  elif [ $status -ne 0 ]; then
    fault="the check exited with $status"
  elif grep -qE "WARNING in native method|FATAL ERROR in native method|WARNING: JNI local refs|ERROR: AddressSanitizer|runtime error:" "$out"; then
    fault="the Java VM reported a JNI fault or the sanitizer a fault"
  elif ! grep -q "$marker" "$out"; then
    fault="the check did not finish"
  fi
  if [ -n "$fault" ]; then
    # The whole output of a short check; the end of a long one.
    if [ "$runs" -eq 1 ] && [ "$mode" != stress ]; then cat "$out"; else tail -n 80 "$out"; fi
    echo "run $run of $runs: $fault"
    exit 1
  fi
  if [ "$mode" = stress ]; then
    echo "run $run: $(grep "$marker" "$out")"
  else
    cat "$out"
  fi
done
