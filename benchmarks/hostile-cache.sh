#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Wall time and peak memory of each hostile shared pixmap cache of zefhostilecache, for one
# build tree:
#   benchmarks/hostile-cache.sh BUILD_DIR [CASE...]
# Each case runs in a fresh process under /usr/bin/time and a time limit; the case's own line
# gives the time of the draw alone, without laying out the cache. A process killed by a signal
# (SIGBUS: exit 135) is reported as such.
set -euo pipefail
BUILD="$1"
shift
PROGRAM="$BUILD/bin/zefhostilecache"
LIMIT="${LIMIT:-120}"
if [ $# -eq 0 ]; then
    set -- none value-16000px-for-22px value-44px-for-22px planted-in-folder-others-may-write \
        data-file-cut-under-reader lock-file-cut-under-reader
fi
printf '%-36s %-50s %s\n' case "second draw" "process (wall, peak)"
for name in "$@"; do
    status=0
    out="$(timeout "$LIMIT" /usr/bin/time -f '%e s, %M KB' "$PROGRAM" "$name" 2>&1)" || status=$?
    draw="$(echo "$out" | grep "^$name: " | head -1 || true)"
    signal="$(echo "$out" | sed -n 's/^Command terminated by signal \([0-9]*\)$/\1/p')"
    if [ "$status" -eq 124 ]; then
        draw="timed out after $LIMIT s"
    elif [ -n "$signal" ]; then
        draw="killed by signal $signal ($(kill -l "$signal"))"
    elif [ -z "$draw" ]; then
        draw="failed, exit $status"
    fi
    printf '%-36s %-50s %s\n' "$name" "${draw#"$name": }" \
        "$(echo "$out" | grep -E '^[0-9.]+ s, [0-9]+ KB$' || true)"
done
