#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Builds the library in Release into BUILD, installs it into the private prefix STAGE and
# builds examples/ against that prefix in BUILD/examples, against Qt 5 or, with QT 6, Qt 6,
# saying what it does at each step: ./scripts/build-staged.sh BUILD STAGE [QT]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$1"
STAGE="$2"
QT="${3:-5}"

echo "== building the library against Qt $QT into $BUILD (Release)"
cmake -S . -B "$BUILD" -DZEF_QT_MAJOR_VERSION="$QT" -DCMAKE_BUILD_TYPE=Release \
    -DZEF_BUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX="$STAGE" > /dev/null
cmake --build "$BUILD" -j "$(nproc)" > /dev/null
echo "== installing it into $STAGE"
cmake --install "$BUILD" > /dev/null
echo "== building examples/ against the installed library into $BUILD/examples"
cmake -S examples -B "$BUILD/examples" -DZEF_QT_MAJOR_VERSION="$QT" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$STAGE" > /dev/null
cmake --build "$BUILD/examples" -j "$(nproc)" > /dev/null
