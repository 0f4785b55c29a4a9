# Sourced by the test scripts: how a script test says it cannot run here. Such a test exits 77,
# which its add_test marks as the skip code (SKIP_RETURN_CODE 77).
#
#   skip WHY                      a reason of this machine or user (no root, no namespaces):
#                                 always a skip
#   skip_without_package PKG WHY  a package of scripts/packages.txt is missing: a skip, but a
#                                 failure when HALMA_REQUIRE_ALL=1 (./run.sh test and CI), since a
#                                 suite that shrinks for a missing package proves nothing

skip() {
  echo "SKIP: $*"
  exit 77
}

skip_without_package() {
  local package=$1
  shift
  if [ -n "${HALMA_REQUIRE_ALL:-}" ] && [ "${HALMA_REQUIRE_ALL}" != 0 ]; then
    echo "FAIL: $* (install the package $package: scripts/setup.sh does;" \
      "HALMA_REQUIRE_ALL=1 fails a test that would be skipped for it)"
    exit 1
  fi
  echo "SKIP: $* (the package $package)"
  exit 77
}
