#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Installs what is needed, builds from scratch with warnings as errors, runs every test
# under a private session bus, and checks that an installed copy can be used from CMake; all
# of that against Qt 5 and then against Qt 6, the Qt 6 tree sharing a pixmap cache with the
# Qt 5 one in one of its tests. Then builds the whole tree once more with Clang, against Qt 5
# only, instrumented with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test
# again under them with leak detection on, and runs the fuzzers from that same tree: the
# sanitizers look at the library's own code, which is the same for both Qts. Last, builds the
# Debian packages of both and installs and uses them together in a throw-away root, so that
# the run passes whether or not they are installed on this machine, and changes none of its
# packages.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD="$ROOT/build-tests"
STAGE="$ROOT/build-tests-stage"
BUILD6="$ROOT/build-tests-qt6"
STAGE6="$ROOT/build-tests-qt6-stage"
CLANG="$ROOT/build-tests-clang"
JOBS="$(nproc)"

./scripts/install-deps.sh
# Every file states its licence, in a line or in .reuse/dep5.
reuse lint > /dev/null || reuse lint
# Every include keeps to its folder's rule (the "# May use" line of its CMakeLists.txt).
./scripts/check-includes.py
# Every C++ file is laid out as .clang-format has it.
find src include platform autotests benchmarks fuzz examples \( -name '*.cpp' -o -name '*.h' \) -print0 \
    | xargs -0 clang-format --dry-run --Werror

# Debug builds without debug information, a sixth of the build time: only the sanitizers'
# reports name source lines, and the Clang tree keeps line tables for them.
NO_DEBUG_INFO="-DCMAKE_CXX_FLAGS_DEBUG=-O0"

rm -rf "$BUILD" "$STAGE" "$BUILD6" "$STAGE6" "$CLANG"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug "$NO_DEBUG_INFO" -DZEF_BUILD_TESTING=ON \
    -DZEF_BUILD_BENCHMARKS=ON -DZEF_WERROR=ON -DCMAKE_INSTALL_PREFIX="$STAGE"
cmake --build "$BUILD" -j "$JOBS"

export QT_QPA_PLATFORM=offscreen
dbus-run-session -- ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"
# The API reference must build without one warning.
cmake --build "$BUILD" --target docs

cmake --install "$BUILD" > /dev/null
# The installed tool must run from its prefix without any library path set.
test "$("$STAGE/bin/zeficonfinder" /installed/check.png)" = /installed/check.png
cmake -S examples -B "$BUILD/examples" -DCMAKE_PREFIX_PATH="$STAGE" -DZEF_WERROR=ON
cmake --build "$BUILD/examples" -j "$JOBS"

# The same against Qt 6, benchmarks and every test included. Its shared-cache
# test runs the Qt 5 tree's renderer on its cache in turn with its own.
cmake -S . -B "$BUILD6" -DZEF_QT_MAJOR_VERSION=6 -DCMAKE_BUILD_TYPE=Debug "$NO_DEBUG_INFO" \
    -DZEF_BUILD_TESTING=ON -DZEF_BUILD_BENCHMARKS=ON -DZEF_WERROR=ON \
    -DCMAKE_INSTALL_PREFIX="$STAGE6" \
    -DZEF_OTHER_QT_ICON_RENDERER="$BUILD/bin/zeficonrenderer"
cmake --build "$BUILD6" -j "$JOBS"
dbus-run-session -- ctest --test-dir "$BUILD6" --output-on-failure -j "$JOBS"
cmake --install "$BUILD6" > /dev/null
test "$("$STAGE6/bin/zeficonfinder6" /installed/check.png)" = /installed/check.png
cmake -S examples -B "$BUILD6/examples" -DCMAKE_PREFIX_PATH="$STAGE6" -DZEF_QT_MAJOR_VERSION=6 \
    -DZEF_WERROR=ON
cmake --build "$BUILD6/examples" -j "$JOBS"

# ZEF_FUZZING instruments every target with both sanitizers, which stop at the first fault.
# The benchmarks are built and run in the GCC trees only. lsan.supp names Qt's own leaks.
CC=clang CXX=clang++ cmake -S . -B "$CLANG" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DZEF_BUILD_TESTING=ON -DZEF_FUZZING=ON \
    -DZEF_WERROR=ON > /dev/null
cmake --build "$CLANG" -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$ROOT/autotests/lsan.supp:print_suppressions=0" \
    dbus-run-session -- ctest --test-dir "$CLANG" --output-on-failure -j "$JOBS"

FUZZ_BUILD="$CLANG" ./scripts/run-fuzzers.sh
./scripts/check-packages.sh
echo "All tests passed."
