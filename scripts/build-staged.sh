#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Builds the library in Release into BUILD, installs it into the private prefix STAGE and
# builds examples/ against that prefix in BUILD/examples: ./scripts/build-staged.sh BUILD STAGE
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$1"
STAGE="$2"

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DZEF_BUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX="$STAGE" > /dev/null
cmake --build "$BUILD" -j "$(nproc)" > /dev/null
cmake --install "$BUILD" > /dev/null
cmake -S examples -B "$BUILD/examples" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$STAGE" > /dev/null
cmake --build "$BUILD/examples" -j "$(nproc)" > /dev/null
