#!/usr/bin/env bash
# Builds the C libraries the engine needs in a browser (zlib, libpng, FreeType) to WebAssembly
# from Debian's own source packages, once, into a cache folder outside the tree:
#   scripts/web-libs.sh PREFIX
# PREFIX then holds include/, lib/ and lib/cmake or share/cmake, for CMAKE_PREFIX_PATH of the web
# preset. Emscripten's ports would download these from the internet; Debian's sources come
# through apt, whose deb-src line scripts/setup.sh adds. FreeType is built on this zlib (else it
# would bring a copy of its own) and without its optional bzip2, PNG, HarfBuzz and Brotli parts:
# the game's fonts are plain TrueType and CFF.
# nlohmann-json (headers only) is copied beside them from its Debian package.
# Quick when PREFIX is complete; a build that fails leaves no stamp, so the next run starts over.
set -euo pipefail
prefix=${1:?usage: web-libs.sh PREFIX}
export NODE_PATH=/usr/share/nodejs

# The stamp names what was built, so that a new emscripten, a newer source package or a change
# here rebuilds.
emcc_version=$(emcc -dumpversion)
versions="emcc $emcc_version"
for pkg in zlib libpng1.6 freetype; do
  version=$(apt-cache showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
  if [[ -z $version ]]; then
    echo "web-libs: no source package $pkg: run scripts/setup.sh (it adds the deb-src line)" >&2
    exit 1
  fi
  versions+=" $pkg $version"
done
# This script's own steps count too.
versions+=" recipe $(sha256sum "${BASH_SOURCE[0]}" | cut -c1-12)"
stamp=$prefix/.built
if [[ -f $stamp && $(cat "$stamp") == "$versions" ]]; then
  exit 0
fi

echo "web-libs: building $versions into $prefix"
rm -rf "$prefix"
work=$prefix.work
rm -rf "$work"
mkdir -p "$work" "$prefix"
log=$work/build.log
jobs=$(($(nproc) > 8 ? 8 : $(nproc)))
# Each step's output goes to the log, which is shown when a step fails.
step() {
  if ! "$@" >>"$log" 2>&1; then
    cat "$log" >&2
    echo "web-libs: failed: $*" >&2
    exit 1
  fi
}

# apt checks the files against the signed archive index; dpkg-source only unpacks them and
# applies Debian's patches.
cd "$work"
step apt-get source -qq --download-only zlib libpng1.6 freetype
for dsc in *.dsc; do step dpkg-source -q --no-check -x "$dsc"; done
zlib=$(echo "$work"/zlib-*/)
png=$(echo "$work"/libpng1.6-*/)
freetype=$(echo "$work"/freetype-*/)

# zlib's own configure script (its CMake file wants sources the Debian package leaves out).
cd "$zlib"
CFLAGS=-O2 step emconfigure ./configure --static --prefix="$prefix"
step emmake make -j"$jobs" libz.a
step emmake make install
cd "$work"

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix")
step emcmake cmake -S "$png" -B "$work/build-png" "${common[@]}" \
  -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
step cmake --build "$work/build-png" -j "$jobs"
step cmake --install "$work/build-png"

step emcmake cmake -S "$freetype" -B "$work/build-freetype" "${common[@]}" \
  -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
step cmake --build "$work/build-freetype" -j "$jobs"
step cmake --install "$work/build-freetype"

# Headers only: the package's own files, relocatable as they are.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

cd "$prefix"
rm -rf "$work"
echo "$versions" >"$stamp"
echo "web-libs: done"
