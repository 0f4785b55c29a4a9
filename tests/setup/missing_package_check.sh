#!/bin/bash
# A part or a test that needs a missing package is left out or skipped, unless the whole suite is
# required (HALMA_REQUIRE_ALL): then the configure stops, and the test fails.
# Arguments: the source folder, cmake, the C++ probe (MissingPackageProbe.cpp).
set -u
src=$1 cmake=$2 probe=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
said() { tr -s ' \n' '  ' <"$work/out" | grep -qF "$1"; }  # CMake wraps its messages
expect() {  # expect STATUS DESCRIPTION COMMAND...: the command exits with STATUS
  local want=$1 what=$2
  shift 2
  "$@" >"$work/out" 2>&1
  local got=$?
  if [ "$got" != "$want" ]; then
    fail "$what: exit $got, not $want"
    cat "$work/out"
  fi
}

# Scripts (tests/support/skip.sh).
script='. "$1"; skip_without_package halma-no-such-package "halma-no-such-program is missing"'
expect 77 "a script's missing package, not required" \
  env -u HALMA_REQUIRE_ALL bash -c "$script" - "$src/tests/support/skip.sh"
expect 77 "a script's missing package, HALMA_REQUIRE_ALL=0" \
  env HALMA_REQUIRE_ALL=0 bash -c "$script" - "$src/tests/support/skip.sh"
expect 1 "a script's missing package, required" \
  env HALMA_REQUIRE_ALL=1 bash -c "$script" - "$src/tests/support/skip.sh"
expect 77 "a script skipped for another reason, required" \
  env HALMA_REQUIRE_ALL=1 bash -c '. "$1"; skip "needs root"' - "$src/tests/support/skip.sh"

# C++ tests (tests/support/MissingPackage.h), as ctest reads them.
expect 0 "a C++ test's missing package, not required" env -u HALMA_REQUIRE_ALL "$probe"
grep -q '^\[  SKIPPED \]' "$work/out" || fail "the C++ test was not reported skipped"
expect 1 "a C++ test's missing package, required" env HALMA_REQUIRE_ALL=1 "$probe"
grep -q '^\[  FAILED  \]' "$work/out" || fail "the C++ test was not reported failed"
grep -q 'went on past' "$work/out" && fail "the C++ test went on past the missing package"

# The configure (cmake/HalmaPackages.cmake), in a project of one part.
mkdir -p "$work/project"
cat >"$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(probe NONE)
list(APPEND CMAKE_MODULE_PATH "$src/cmake")
include(HalmaPackages)
halma_find_program(PROBE_TOOL halma-no-such-program \${PACKAGE} "the probe part")
CMAKE
configure() {  # configure NAME PACKAGE REQUIRE_ALL
  env -u HALMA_REQUIRE_ALL "$cmake" -S "$work/project" -B "$work/$1" -DPACKAGE="$2" \
    -DHALMA_REQUIRE_ALL="$3"
}
expect 0 "a part's missing package, not required" configure off mosquitto OFF
said 'the probe part left out: the package mosquitto is not installed' ||
  fail "the configure did not say what it left out"
expect 1 "a part's missing package, required" configure on mosquitto ON
said 'the probe part needs the package mosquitto, which is not installed' ||
  fail "the configure did not name the missing package"
expect 1 "a part's package that scripts/packages.txt does not list" \
  configure unlisted halma-no-such-package OFF
said 'which scripts/packages.txt does not list' || fail "an unlisted package was not told"
# A first configure takes the rule from the environment.
expect 1 "a part's missing package, required by the environment" \
  env HALMA_REQUIRE_ALL=1 "$cmake" -S "$work/project" -B "$work/env" -DPACKAGE=mosquitto

[ $failed = 0 ] && echo "missing packages: skipped or left out, and failed when required"
exit $failed
