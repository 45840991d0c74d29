#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Builds the libFuzzer programs with Clang and runs each a fixed number of inputs over its seed
# corpus, after replaying the inputs of faults found before (fuzz/regressions/<fuzzer>-*). Each
# run starts from the committed and generated seeds alone, so that it is repeatable.
# FUZZ_RUNS sets the inputs of every fuzzer; by default the slow ones get fewer.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD="${FUZZ_BUILD:-$ROOT/build-fuzzers}"
JOBS="$(nproc)"

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DZEF_BUILD_TESTING=ON \
    -DZEF_FUZZING=ON -DZEF_BUILD_DESIGNER_PLUGIN=OFF > /dev/null
# Inputs per fuzzer, about four seconds' worth each, one fuzzer at a time.
declare -A RUNS=([zefconfigfuzzer]=10000 [zefthemefuzzer]=3000 [zefcachefilefuzzer]=2000
    [zefgenericiconsfuzzer]=20000 [zefsvgfuzzer]=20000 [zefcachevaluefuzzer]=30000
    [zefcompressionfuzzer]=50000 [zefimagefuzzer]=3000)
FUZZERS=(zefconfigfuzzer zefthemefuzzer zefgenericiconsfuzzer zefsvgfuzzer zefcachevaluefuzzer
    zefcachefilefuzzer zefcompressionfuzzer zefimagefuzzer)
cmake --build "$BUILD" -j "$JOBS" --target zeffuzzseeds "${FUZZERS[@]}"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export LSAN_OPTIONS="suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0"
"$BUILD/bin/zeffuzzseeds" "$WORK/seeds"
# Runs a fuzzer in the work folder, where it writes a finding; its log then ends with the report.
run_fuzzer() {
    local fuzzer="$1"
    shift
    if ! (cd "$WORK" && "$BUILD/bin/$fuzzer" -timeout=30 -rss_limit_mb=4096 "$@" \
        > "$WORK/$fuzzer.log" 2>&1); then
        tail -n 60 "$WORK/$fuzzer.log"
        exit 1
    fi
}

for fuzzer in "${FUZZERS[@]}"; do
    mkdir -p "$WORK/$fuzzer"
    cp -r "$ROOT/fuzz/corpus/$fuzzer/." "$WORK/$fuzzer/" 2> /dev/null || true
    cp -r "$WORK/seeds/$fuzzer/." "$WORK/$fuzzer/" 2> /dev/null || true
    regressions=("$ROOT/fuzz/regressions/$fuzzer"-*)
    if [ -e "${regressions[0]}" ]; then
        echo "Replaying ${#regressions[@]} regression inputs of $fuzzer"
        run_fuzzer "$fuzzer" "${regressions[@]}"
    fi
    runs="${FUZZ_RUNS:-${RUNS[$fuzzer]}}"
    echo "Fuzzing $fuzzer for $runs inputs"
    run_fuzzer "$fuzzer" -runs="$runs" -seed=1 -max_len=65536 -print_final_stats=1 \
        "$WORK/$fuzzer"
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec)" "$WORK/$fuzzer.log"
done
echo "All fuzzers ran clean."
