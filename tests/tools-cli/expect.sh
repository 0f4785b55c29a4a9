#!/bin/bash
# Runs one command and checks its exit status and output.
#   expect.sh STATUS EXPECTED COMMAND...
# EXPECTED is "=TEXT" (stdout must equal TEXT, "\n" between lines), "~REGEX" (every REGEX given,
# separated by "@", must match some line of stdout) or "!" (stdout empty, stderr not empty).
status=$1
expected=$2
shift 2
out=$("$@" 2>/tmp/halma-cli-expect.$$)
got=$?
err=$(cat /tmp/halma-cli-expect.$$)
rm -f /tmp/halma-cli-expect.$$
fail() {
    echo "FAILED: $*"
    echo "--- stdout:"; echo "$out"
    echo "--- stderr:"; echo "$err"
    exit 1
}
[ "$got" = "$status" ] || fail "exit status $got, expected $status"
case "$expected" in
    =*) [ "$out" = "$(printf '%b' "${expected#=}")" ] || fail "stdout differs" ;;
    \~*)
        IFS="@" read -r -a patterns <<<"${expected#\~}"
        for p in "${patterns[@]}"; do
            [ -z "$p" ] && continue
            grep -Eq -- "$p" <<<"$out" || fail "no line matches '$p'"
        done ;;
    !) [ -z "$out" ] && [ -n "$err" ] || fail "expected only a message on stderr" ;;
esac
exit 0
