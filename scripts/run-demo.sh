#!/bin/bash
# Installs what is needed, builds the library and its tools, and resolves a few icons
# on this machine's installed themes with zeficonfinder.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$PWD/build-demo"

./scripts/install-deps.sh
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
cmake --build "$BUILD" -j "$(nproc)" > /dev/null

if [ "$#" -eq 0 ]; then
    set -- document-open folder text-x-generic edit-copy application-x-zerosize
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
"$BUILD/bin/zeficonfinder" "$@"
