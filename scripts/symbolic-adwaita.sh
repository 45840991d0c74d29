#!/bin/sh
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Lays out an Adwaita as GNOME 44 and later ship it, from this machine's older one: its
# symbolic drawings and its few full-colour places and file types, without the classic action
# icons that newer releases moved out into a theme of their own (the "legacy" folders).
#     symbolic-adwaita.sh DEST
# makes DEST a data folder for XDG_DATA_DIRS or XDG_DATA_HOME: DEST/icons/Adwaita, whose
# index.theme is a rewritten copy and whose other folders link to the system's, and
# DEST/icons/hicolor, a link to the system's, which Adwaita inherits. Name DEST alone, not
# beside /usr/share, or the system's Adwaita joins in with its legacy folders. The theme
# keeps the name "Adwaita", so any fallback to "Adwaita" finds this one.
# Status 2 when Adwaita is not installed (SYMBOLIC_ADWAITA_SOURCE names another copy).
set -eu

SOURCE="${SYMBOLIC_ADWAITA_SOURCE:-/usr/share/icons/Adwaita}"
if [ $# -ne 1 ]; then
    echo "usage: $0 DEST" >&2
    exit 64
fi
if [ ! -f "$SOURCE/index.theme" ]; then
    echo "Adwaita is not installed: no $SOURCE/index.theme (apt-get install adwaita-icon-theme)" >&2
    exit 2
fi
THEME="$1/icons/Adwaita"
if [ -e "$THEME" ]; then
    echo "$THEME exists already" >&2
    exit 1
fi
mkdir -p "$THEME"

# A fresh file, never a link to the system's: the copy is what gets rewritten. The two list
# keys lose their legacy entries, and each legacy section goes with its header up to the next
# one. icon-theme.cache stays behind, since it lists the legacy files too.
awk '
    function withoutLegacy(list,    n, i, kept, entries) {
        n = split(list, entries, ",")
        kept = ""
        for (i = 1; i <= n; ++i)
            if (entries[i] != "" && entries[i] !~ /(^|\/)legacy$/)
                kept = kept entries[i] ","
        return kept
    }
    /^\[/ { skipping = ($0 ~ /^\[(.*\/)?legacy\][ \t]*$/) }
    skipping { next }
    /^(Scaled)?Directories[ \t]*=/ {
        key = $0; sub(/[ \t]*=.*/, "", key)
        value = $0; sub(/^[^=]*=[ \t]*/, "", value)
        print key "=" withoutLegacy(value)
        next
    }
    { print }
' "$SOURCE/index.theme" > "$THEME/index.theme"

# Only the folders the rewritten index names: the legacy ones are not on disk at all.
sed -n 's/^\(Scaled\)\{0,1\}Directories[ \t]*=//p' "$THEME/index.theme" | tr ',' '\n' |
    while IFS= read -r folder; do
        [ -n "$folder" ] && [ -d "$SOURCE/$folder" ] || continue
        mkdir -p "$THEME/$(dirname "$folder")"
        ln -s "$SOURCE/$folder" "$THEME/$folder"
    done
for other in cursors cursor.theme; do
    [ -e "$SOURCE/$other" ] && ln -s "$SOURCE/$other" "$THEME/$other"
done

HICOLOR="$(dirname "$SOURCE")/hicolor"
[ -d "$HICOLOR" ] && ln -s "$HICOLOR" "$1/icons/hicolor"
exit 0
