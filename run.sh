#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine, run from any folder:
#   ./run.sh play [halma flags]   set everything up, build the game and its content, start it
#   ./run.sh test [ctest flags]   set everything up, build everything, run the whole test suite
#   ./run.sh web [PORT]           set everything up, build the game for a web browser and serve
#                                 its page on 127.0.0.1:PORT (8080 unless given)
# The game runs in the caller's folder, so relative paths in its flags (--script, --profile, a
# script's screenshots) are the caller's.
set -euo pipefail

usage() {
  echo "usage: ./run.sh play [halma flags]   (see ./run.sh play --help)" >&2
  echo "       ./run.sh test [ctest flags]" >&2
  echo "       ./run.sh web [PORT]" >&2
  exit 2
}

# The arguments are checked before anything is installed or built.
what=${1:-play}
case "$what" in
  play | test) ;;
  web)
    port=${2:-8080}
    [[ $port =~ ^[0-9]+$ ]] && ((port > 0 && port < 65536)) && (($# <= 2)) || usage
    ;;
  *) usage ;;
esac
shift || true

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/setup.sh"
# Every package of scripts/packages.txt is installed now, so nothing may be left out for lack of
# one: the configure stops where a part's package is missing, and a test skipped for a missing
# package fails (HALMA_REQUIRE_ALL=0 ./run.sh ... lets them be left out and skipped again).
export HALMA_REQUIRE_ALL=${HALMA_REQUIRE_ALL:-1}
require_all=ON
[[ $HALMA_REQUIRE_ALL == 0 ]] && require_all=OFF
(
  cd "$root"
  cmake --preset default -DHALMA_REQUIRE_ALL=$require_all >/dev/null
  if [[ $what == play ]]; then
    # Playing needs only the executable, the content it loads and the tool that stores a broker
    # account in a profile (halma-broker-login), not the tests and benchmarks.
    cmake --build --preset default --target halma halma-broker-login
  elif [[ $what == web ]]; then
    # The page preloads the content the native build makes; the game itself is built to
    # WebAssembly by the web preset.
    cmake --build --preset default --target halma_content
    cmake --preset web >/dev/null
    cmake --build --preset web
  else
    cmake --build --preset default
  fi
)

case "$what" in
  play)
    exe=$root/build/default/desktop/halma
    [[ -x $exe ]] || { echo "the halma executable was not built" >&2; exit 1; }
    exec "$exe" "$@"
    ;;
  test)
    cd "$root"
    exec ctest --preset default "$@"
    ;;
  web)
    page=$root/build/web/page
    [[ -f $page/halma.wasm ]] || { echo "the page was not built" >&2; exit 1; }
    echo "Halma Nuvi in a browser: open http://127.0.0.1:$port/ (Ctrl+C stops the server)"
    # Python's own static server, on loopback only.
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page"
    ;;
esac
