#!/usr/bin/env bash
# Installs every Debian package the project needs that is not installed yet, and once adds the
# deb-src lines the browser build's libraries come from (scripts/web-libs.sh).
# Quiet and quick when nothing is missing; runs apt-get update only when it must install or has
# just added those lines.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

# The browser build compiles zlib, libpng and FreeType from Debian's source packages
# (scripts/web-libs.sh), which apt fetches only with deb-src lines: they are added once, for the
# same Debian mirrors that apt's deb lines already use.
src_list=/etc/apt/sources.list.d/halma-nuvi-src.sources
updated=0
if [[ ! -f $src_list ]]; then
  stanzas=$(
    {
      # Debian's own archives in the one-line format (deb [options] URI SUITE COMPONENTS...)
      # become deb822 stanzas of type deb-src.
      cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        awk '$1 == "deb" && /debian/ {
          i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
          comps = ""; for (j = i + 2; j <= NF; j++) comps = comps " " $j
          printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:%s\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n", $i, $(i + 1), comps
        }'
      # deb822 stanzas signed by Debian's archive key, copied with type deb-src.
      for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file && $file != "$src_list" ]] || continue
        awk 'BEGIN { RS = ""; FS = "\n" }
          /(^|\n)Types:[^\n]*deb/ && /debian-archive-keyring/ && !/(^|\n)Types:[^\n]*deb-src/ {
            for (k = 1; k <= NF; k++) {
              if ($k ~ /^Types:/) print "Types: deb-src"; else if ($k !~ /^#/) print $k
            }
            print ""
          }' "$file"
      done
    }
  )
  if [[ -n $stanzas ]]; then
    echo "Adding deb-src lines for Debian's mirrors ($src_list)"
    printf '%s\n' "$stanzas" | "${sudo[@]}" tee "$src_list" >/dev/null
    "${sudo[@]}" apt-get update -qq
    updated=1
  else
    echo "setup: found no Debian mirror in apt's sources to add deb-src lines for" >&2
  fi
fi

mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$here/packages.txt")
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
((${#missing[@]} == 0)) && exit 0
echo "Installing: ${missing[*]}"
((updated)) || "${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
