#!/usr/bin/env bash
# Builds the web preset (build/web) with the content of the calling build, for the browser tests:
#   build_page.sh SOURCE_DIR CONTENT_DIR
# Quick when nothing changed; the C libraries come from the cache outside the tree.
set -euo pipefail
cd "$1"
export NODE_PATH=/usr/share/nodejs
cmake --preset web -DHALMA_WEB_CONTENT="$2" >/dev/null
cmake --build --preset web
