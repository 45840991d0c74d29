#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Wall time and peak memory of each hostile request of zefhostilerequests, for one build tree:
#   benchmarks/hostile-requests.sh BUILD_DIR [CASE...]
# Each case runs in a fresh process under /usr/bin/time and a time limit; the case's own line
# gives the time of the request alone, without laying out its files, and the process's time
# includes its exit, where it hands its folder listings on to the next processes.
set -euo pipefail
BUILD="$1"
shift
PROGRAM="$BUILD/bin/zefhostilerequests"
LIMIT="${LIMIT:-120}"
if [ $# -eq 0 ]; then
    set -- engine-32-at-1000 engine-100-at-400 png-at-20000 svgz-60mib-rects svgz-2gib-blanks \
        name-20000-dashes overlays-100000-missing nan-ratio nul-in-name change-notice-flood \
        global-loader-8-threads store-fifo store-probe-run names-80000-crafted names-80000-ordinary
fi
printf '%-26s %-44s %s\n' case "request" "process (wall, peak)"
for name in "$@"; do
    # A request may end while its process never does (an exit that hangs).
    status=0
    line="$(timeout "$LIMIT" /usr/bin/time -f '%e s, %M KB' "$PROGRAM" "$name" 2>&1 \
        | grep -v '^zef\.\|Broken filename\|^Command terminated' | tr '\n' '|')" || status=$?
    request="${line%%|*}"
    process="$(echo "$line" | cut -d'|' -f2)"
    if [ "$status" -ne 0 ]; then
        process="timed out after $LIMIT s"
        case "$request" in "$name: "*) ;; *) request="none" ;; esac
    fi
    printf '%-26s %-44s %s\n' "$name" "${request#*: }" "$process"
done
