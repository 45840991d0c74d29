#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Wall time and peak memory of hostile icon-theme inputs, for one or more build trees, each
# built against Qt 5 or Qt 6:
#   benchmarks/hostile-themes.sh [-c CASE]... BUILD_DIR...
# Each case (see hostile-themes-generate.sh) is laid out once in a temporary XDG tree; in it,
# every build runs zeficonfinder for the present and for the missing name, and
# zefhostilelookup for every name of the case, each under /usr/bin/time -v and a time limit.
# A build without its own zefhostilelookup gets one compiled from this tree's source, so an
# older tree is measured with the same program. The table goes to standard output, the
# programs' own lines to $OUT (default: a temporary folder that is kept).
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
LIMIT="${LIMIT:-300}"
CASES=()
while getopts c: option; do
    case "$option" in
    c) CASES+=("$OPTARG") ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-c CASE]... BUILD_DIR..." >&2; exit 2; }
[ ${#CASES[@]} -gt 0 ] || CASES=(loops selfinherit sections-exist sections-missing badnames
    unreadable sparse-index sparse-generic-icons index-16mib)
[ -x /usr/bin/time ] || "$HERE/../scripts/install-deps.sh"
OUT="${OUT:-$(mktemp -d /tmp/hostile-themes.XXXXXX)}"
mkdir -p "$OUT"
BUILDS=("$@")

# The Qt a build tree was configured for, 5 or 6, and its programs' and libraries' suffix.
qt_of() {
    local major
    major="$(sed -n 's/^ZEF_QT_MAJOR_VERSION:[A-Z]*=//p' "$1/CMakeCache.txt")"
    echo "${major:-5}"
}
suffix_of() { [ "$(qt_of "$1")" = 6 ] && echo 6 || true; }

lookup_program() {
    local build="$1"
    if [ -x "$build/bin/zefhostilelookup" ]; then
        echo "$build/bin/zefhostilelookup"
        return
    fi
    local source
    source="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")"
    local program="$OUT/zefhostilelookup-$(basename "$(dirname "$build")")-$(basename "$build")"
    if [ ! -x "$program" ]; then
        # shellcheck disable=SC2046
        c++ -std=c++17 -O2 -fPIC -o "$program" "$HERE/zefhostilelookup.cpp" \
            -I"$source/src" -I"$source/include/ZefIconThemes" -I"$build/src" -I"$source/platform" \
            -I"$build/platform" $(pkg-config --cflags --libs "Qt$(qt_of "$build")Gui") \
            -L"$build/lib" -lZefIconThemes"$(suffix_of "$build")" -Wl,-rpath,"$build/lib" >&2
    fi
    echo "$program"
}

# Runs "$@" in the case's tree; prints wall seconds, peak RSS in MiB and the exit status.
measure() {
    local root="$1" log="$2"
    shift 2
    local wrap=()
    # Root reads every folder whatever its mode; without these two rights it obeys the modes.
    if [ "$(id -u)" = 0 ] && [ "$CASE" = unreadable ]; then
        wrap=(setpriv --inh-caps=-dac_override,-dac_read_search
            --bounding-set=-dac_override,-dac_read_search)
    fi
    local status=0
    env -i PATH="$PATH" HOME="$root/home" LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
        XDG_DATA_HOME="$root/home" XDG_DATA_DIRS="$root/sys" XDG_CONFIG_HOME="$root/config" \
        XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/cache" \
        /usr/bin/time -v -o "$log.time" "${wrap[@]}" timeout "$LIMIT" "$@" > "$log" 2> "$log.err" \
        || status=$?
    local wall rss
    wall="$(sed -n 's/.*Elapsed (wall clock) time.*: //p' "$log.time" \
        | awk -F: '{ s = 0; for (i = 1; i <= NF; ++i) s = s * 60 + $i; printf "%.2f", s }')"
    rss="$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log.time" \
        | awk '{ printf "%.0f", $1 / 1024 }')"
    if [ "$status" = 124 ]; then status="timeout ${LIMIT}s"; fi
    if grep -q 'Command terminated by signal' "$log.time"; then
        status="$(sed -n 's/.*Command terminated by signal /signal /p' "$log.time")"
    fi
    printf '%8s s %7s MiB  %s' "$wall" "$rss" "$status"
}

printf '%-22s %-28s %-34s %s\n' case build run "wall, peak RSS, exit status"
for CASE in "${CASES[@]}"; do
    root="$(mktemp -d /tmp/hostile-tree.XXXXXX)"
    "$HERE/hostile-themes-generate.sh" "$CASE" "$root"
    mapfile -d '' -t names < "$root/names"
    for build in "${BUILDS[@]}"; do
        build="$(cd "$build" && pwd)"
        label="$(basename "$(dirname "$build")")"
        program="$(lookup_program "$build")"
        finder="$build/bin/zeficonfinder$(suffix_of "$build")"
        log="$OUT/$CASE-$label"
        for run in present missing lookups; do
            case "$run" in
            present) command=("$finder" "${names[0]}") ;;
            missing) command=("$finder" "${names[1]}") ;;
            lookups) command=("$program" "${names[@]}") ;;
            esac
            what="$run"
            [ "$run" = lookups ] || what="zeficonfinder $run"
            printf '%-22s %-28s %-34s %s\n' "$CASE" "$label" "$what" \
                "$(measure "$root" "$log-$run" "${command[@]}")"
        done
    done
    chmod -R u+rwx "$root"
    rm -rf "$root"
done
echo "details: $OUT" >&2
