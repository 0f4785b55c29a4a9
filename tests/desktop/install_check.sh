#!/bin/sh
# cmake --install puts the game where a desktop finds it: the program, its content, the menu
# entry and the icons; the installed program finds its content from anywhere.
#   install_check.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
entry="$prefix/share/applications/halma-nuvi.desktop"
for file in "$prefix/bin/halma" "$prefix/bin/halma-broker-login" "$entry" \
            "$prefix/share/icons/hicolor/256x256/apps/halma-nuvi.png" \
            "$prefix/share/icons/hicolor/scalable/apps/halma-nuvi.svg" \
            "$prefix/share/halma-nuvi/tpack/HalmaNuvi-0.png"; do
    [ -f "$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
grep -qx 'Exec=halma' "$entry" || { echo "$entry: no Exec=halma" >&2; exit 1; }
grep -qx 'Icon=halma-nuvi' "$entry" || { echo "$entry: no Icon=halma-nuvi" >&2; exit 1; }
# The desktop ties the window (whose class is the program's name) to the entry.
grep -qx 'StartupWMClass=halma' "$entry" || { echo "$entry: no StartupWMClass=halma" >&2; exit 1; }
# Away from the build, which it must not need: the menu comes up with the installed content.
printf 'wait 6.5\nexpect-screen SceneMenu\nexpect-node buttonPlay\nquit\n' > "$prefix/script.txt"
cd /
"$prefix/bin/halma" --headless --profile "$prefix/profile" --script "$prefix/script.txt" \
    2> "$prefix/log" || { cat "$prefix/log" >&2; exit 1; }
grep -q "halma: content from $prefix/share/halma-nuvi" "$prefix/log" || {
    echo "the installed game did not read the installed content:" >&2
    grep "content from" "$prefix/log" >&2
    exit 1
}
