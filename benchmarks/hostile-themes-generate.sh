#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Lays out one hostile icon-theme input in a fresh XDG tree, for hostile-themes.sh:
#   hostile-themes-generate.sh CASE ROOT
# ROOT gets home/ (XDG_DATA_HOME), sys/ (XDG_DATA_DIRS), config/ (XDG_CONFIG_HOME, naming the
# current theme) and cache/, and a file "names": a present and a missing icon name, then more
# names to look up, each ended by a NUL. "--touch=PATH" among them makes a file there, a
# change that the lookups after it must take in.
# Every file is dated in the past, as installed themes are, so that no cache distrusts it.
set -euo pipefail
CASE="$1"
ROOT="$2"
ICONS="$ROOT/sys/icons"
mkdir -p "$ROOT/home" "$ICONS" "$ROOT/config" "$ROOT/cache"
chmod 700 "$ROOT/cache"

current() { printf '[Icons]\nTheme=%s\n' "$1" > "$ROOT/config/zefglobals"; }
names() { printf '%s\0' "$@" > "$ROOT/names"; }
icon() { mkdir -p "$(dirname "$1")" && printf 'icon' > "$1"; }
# index.theme for theme $1 inheriting $2, sections $3..., each 32 px Fixed.
index() {
    local theme="$1" inherits="$2"
    shift 2
    mkdir -p "$ICONS/$theme"
    {
        printf '[Icon Theme]\nName=%s\nInherits=%s\nDirectories=%s\n' "$theme" "$inherits" \
            "$(IFS=,; echo "$*")"
        for section in "$@"; do
            printf '\n[%s]\nSize=32\nType=Fixed\n' "$section"
        done
    } > "$ICONS/$theme/index.theme"
}
# A theme of $2 sections s0, s1, ... whose folders exist when $3 is "exist"; only the last
# one is made in any case, holding the present icon.
many_sections() {
    local theme="$1" count="$2" folders="$3"
    mkdir -p "$ICONS/$theme"
    awk -v n="$count" 'BEGIN {
        printf "[Icon Theme]\nName=many\nDirectories="
        for (i = 0; i < n; ++i) printf "%ss%d", (i ? "," : ""), i
        printf "\n"
        for (i = 0; i < n; ++i)
            printf "\n[s%d]\nSize=%d\nContext=%s\nType=Fixed\n", i, 16 + i % 240, \
                (i % 2 ? "Applications" : "Actions")
    }' > "$ICONS/$theme/index.theme"
    if [ "$folders" = exist ]; then
        (cd "$ICONS/$theme" && seq -f 's%.0f' 0 $((count - 1)) | xargs mkdir -p)
    fi
    icon "$ICONS/$theme/s$((count - 1))/present.png"
}

case "$CASE" in
loops)
    # Theme folders that lead into each other: two base folders linked in a ring, section
    # folders that are links to each other, a folder holding a link to itself, and icon
    # files that are links in a ring between two sections, many of them.
    index loops loop-x a b c self/loop/loop
    ln -s loop-y "$ICONS/loop-x"
    ln -s loop-x "$ICONS/loop-y"
    mkdir -p "$ICONS/loops/a" "$ICONS/loops/b" "$ICONS/loops/self"
    ln -s . "$ICONS/loops/self/loop"
    ln -s a "$ICONS/loops/c"
    ring=()
    for i in $(seq 1 40); do
        ln -s "../b/ring-$i.png" "$ICONS/loops/a/ring-$i.png"
        ln -s "../a/ring-$i.png" "$ICONS/loops/b/ring-$i.png"
        ln -s "../loop/ring-$i.png" "$ICONS/loops/self/ring-$i.png"
        ring+=("ring-$i")
    done
    icon "$ICONS/loops/self/present.png"
    current loops
    names present zef-missing-name "${ring[@]}" "--touch=$ICONS/touched.png" "${ring[@]}"
    ;;
selfinherit)
    # t0 inherits t1, ..., t10 inherits t0 again.
    for i in $(seq 0 10); do
        index "t$i" "t$(((i + 1) % 11))" apps
        mkdir -p "$ICONS/t$i/apps"
    done
    icon "$ICONS/t10/apps/present.png"
    current t0
    names present zef-missing-name
    ;;
sections-exist | sections-missing)
    many_sections many 100000 "${CASE#sections-}"
    current many
    names present zef-missing-name zef-other-missing
    ;;
badnames)
    # A newline in a name, bytes that are not UTF-8, and a plain file beside them.
    index bad "" apps
    icon "$ICONS/bad/apps/present.png"
    icon "$ICONS/bad/apps/new"$'\n'"line.png"
    icon "$ICONS/bad/apps/"$'\xff\xfe'".png"
    icon "$ICONS/bad/apps/caf"$'\xe9'".png"
    current bad
    names present zef-missing-name "new"$'\n'"line" $'\xff\xfe' "caf"$'\xe9'
    ;;
unreadable)
    # A section folder nobody may read, one that may be searched but not listed, and a
    # readable one; hostile-themes.sh drops root's right to ignore that.
    index locked "" closed searchonly open
    icon "$ICONS/locked/closed/hidden.png"
    icon "$ICONS/locked/searchonly/seen.png"
    icon "$ICONS/locked/open/present.png"
    chmod 000 "$ICONS/locked/closed"
    chmod 111 "$ICONS/locked/searchonly"
    current locked
    names present zef-missing-name seen hidden
    ;;
sparse-index)
    # A 1 GB index file of holes; hicolor, with the present icon, is the fallback.
    mkdir -p "$ICONS/huge"
    truncate -s 1G "$ICONS/huge/index.theme"
    index hicolor "" apps
    icon "$ICONS/hicolor/apps/present.png"
    current huge
    names present zef-missing-name
    ;;
sparse-generic-icons)
    # A 1 GB generic-icons file of holes in the user's MIME folder.
    mkdir -p "$ROOT/home/mime"
    truncate -s 1G "$ROOT/home/mime/generic-icons"
    index plain "" apps
    icon "$ICONS/plain/apps/text-plain.png"
    current plain
    names text-plain zef-missing-name
    ;;
index-16mib)
    # An index file just under the 16 MiB cap: one section, 1.6 million other keys.
    index big "" apps
    awk 'BEGIN { printf "\n[Filler]\n"; for (i = 0; i < 1600000; ++i) printf "%d=1\n", i }' \
        >> "$ICONS/big/index.theme"
    icon "$ICONS/big/apps/present.png"
    current big
    names present zef-missing-name --list-themes
    ;;
*)
    echo "unknown case: $CASE" >&2
    exit 2
    ;;
esac
find "$ROOT" -exec touch -h -d '2020-01-01 00:00' {} +
