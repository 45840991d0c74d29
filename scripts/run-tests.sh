#!/bin/bash
# Installs what is needed, builds from scratch with warnings as errors, runs every test
# under a private session bus, and checks that an installed copy can be used from CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD="$ROOT/build-tests"
STAGE="$ROOT/build-tests-stage"
JOBS="$(nproc)"

./scripts/install-deps.sh

rm -rf "$BUILD" "$STAGE"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DBUILD_BENCHMARKS=ON \
    -DZEF_WERROR=ON -DCMAKE_INSTALL_PREFIX="$STAGE"
cmake --build "$BUILD" -j "$JOBS"

export QT_QPA_PLATFORM=offscreen
dbus-run-session -- ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"

cmake --install "$BUILD" > /dev/null
# The installed tool must run from its prefix without any library path set.
test "$("$STAGE/bin/zeficonfinder" /installed/check.png)" = /installed/check.png
cmake -S examples -B "$BUILD/examples" -DCMAKE_PREFIX_PATH="$STAGE" -DZEF_WERROR=ON
cmake --build "$BUILD/examples" -j "$JOBS"
./scripts/run-fuzzers.sh
echo "All tests passed."
