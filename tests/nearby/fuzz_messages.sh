#!/bin/bash
# Builds the nearby message fuzz target with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (the fuzz preset, in a build folder of its own) and runs it for a bounded time from the seed
# corpus. Exit 77 (skipped) when clang cannot build libFuzzer targets here; a failure instead
# under HALMA_REQUIRE_ALL=1, since scripts/packages.txt lists clang and its runtimes.
# Arguments: source folder, build folder, seconds, seed corpus folder, dictionary.
set -u
. "$(dirname "$0")/../support/skip.sh"
src=$1 build=$2 seconds=$3 seeds=$4 dict=$5
command -v clang++ >/dev/null || skip_without_package clang "clang++ is missing: fuzz run skipped"

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' \
  >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" \
  >/dev/null 2>&1; then
  skip_without_package libclang-rt-14-dev "clang cannot build libFuzzer targets here: fuzz run skipped"
fi

cmake --preset fuzz -S "$src" -B "$build" >"$probe/configure.log" 2>&1 ||
  { cat "$probe/configure.log"; echo "configuring the fuzz build failed"; exit 1; }
cmake --build "$build" -j4 --target nearby_messages_fuzz >"$probe/build.log" 2>&1 ||
  { tail -50 "$probe/build.log"; echo "building the fuzz target failed"; exit 1; }

corpus="$probe/corpus"
mkdir -p "$corpus"
cp "$seeds"/* "$corpus"/
"$build/nearby/fuzz/nearby_messages_fuzz" -max_total_time="$seconds" -max_len=512 \
  -dict="$dict" -artifact_prefix="$probe/" -print_final_stats=1 "$corpus" 2>"$probe/fuzz.log"
status=$?
grep -E '^#[0-9]+.*(INITED|DONE)|stat::number_of_executed_units|ERROR|SUMMARY' "$probe/fuzz.log"
if [ $status -ne 0 ]; then
  tail -60 "$probe/fuzz.log"
  for crash in "$probe"/crash-* "$probe"/leak-* "$probe"/timeout-*; do
    [ -f "$crash" ] || continue
    echo "input that failed ($crash), keep it under tests/nearby/corpus/crashes once fixed:"
    od -A x -t x1z "$crash"
  done
  exit 1
fi
