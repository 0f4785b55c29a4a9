#!/bin/bash
# Installs the build into a fresh prefix and builds and runs a C host against what was installed.
# Arguments: the build folder, the resource folder, a scratch folder.
set -eu
build=$1 resources=$2 scratch=$3
rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
test -f "$scratch/prefix/include/halma_nuvi.h"
lib=$(ls -d "$scratch"/prefix/lib*/ | head -1)
test -e "$lib/libhalma_nuvi.so"
cc -std=c99 -Wall -Wextra -Werror -I"$scratch/prefix/include" \
  "$(dirname "$0")/installed_host.c" -L"$lib" -lhalma_nuvi -o "$scratch/host"
LD_LIBRARY_PATH="$lib" "$scratch/host" "$resources" "$scratch/profile"
