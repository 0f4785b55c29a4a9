#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./run.sh play [halma flags]   set everything up, build, and start the game
#   ./run.sh test                 set everything up, build, and run the whole test suite
set -euo pipefail
cd "$(dirname "$0")"
what=${1:-play}
shift || true
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
case "$what" in
  play)
    exe=build/default/desktop/halma
    [[ -x $exe ]] || { echo "the halma executable was not built" >&2; exit 1; }
    exec "$exe" "$@"
    ;;
  test)
    exec ctest --preset default "$@"
    ;;
  *)
    echo "usage: ./run.sh play|test" >&2
    exit 2
    ;;
esac
