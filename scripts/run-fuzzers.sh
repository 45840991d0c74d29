#!/bin/bash
# Builds the libFuzzer programs with Clang and runs each a fixed number of inputs over its seed
# corpus. Each run starts from the committed and generated seeds alone, so that it is repeatable.
# FUZZ_RUNS sets the inputs of every fuzzer; by default the slow ones get fewer.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD="${FUZZ_BUILD:-$ROOT/build-fuzzers}"
JOBS="$(nproc)"

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
    -DZEF_FUZZING=ON -DBUILD_DESIGNER_PLUGIN=OFF > /dev/null
# Inputs per fuzzer, about ten seconds' worth each on two cores.
declare -A RUNS=([zefconfigfuzzer]=1000 [zefthemefuzzer]=1000 [zefcachefilefuzzer]=3000
    [zefgenericiconsfuzzer]=10000 [zefsvgfuzzer]=10000 [zefcachevaluefuzzer]=10000
    [zefcompressionfuzzer]=10000 [zefimagefuzzer]=10000)
FUZZERS=(zefconfigfuzzer zefthemefuzzer zefgenericiconsfuzzer zefsvgfuzzer zefcachevaluefuzzer
    zefcachefilefuzzer zefcompressionfuzzer zefimagefuzzer)
cmake --build "$BUILD" -j "$JOBS" --target zeffuzzseeds "${FUZZERS[@]}"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export LSAN_OPTIONS="suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0"
"$BUILD/bin/zeffuzzseeds" "$WORK/seeds"
for fuzzer in "${FUZZERS[@]}"; do
    mkdir -p "$WORK/$fuzzer"
    cp -r "$ROOT/fuzz/corpus/$fuzzer/." "$WORK/$fuzzer/" 2> /dev/null || true
    cp -r "$WORK/seeds/$fuzzer/." "$WORK/$fuzzer/" 2> /dev/null || true
    runs="${FUZZ_RUNS:-${RUNS[$fuzzer]}}"
    echo "Fuzzing $fuzzer for $runs inputs"
    # A finding is written to the work folder and the log ends with its report.
    if ! (cd "$WORK" && "$BUILD/bin/$fuzzer" -runs="$runs" -seed=1 -max_len=65536 -timeout=30 \
        -rss_limit_mb=4096 -print_final_stats=1 "$WORK/$fuzzer" > "$WORK/$fuzzer.log" 2>&1); then
        tail -n 60 "$WORK/$fuzzer.log"
        exit 1
    fi
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec)" "$WORK/$fuzzer.log"
done
echo "All fuzzers ran clean."
