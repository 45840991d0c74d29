#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Installs what is needed, builds the library and installs it into a private prefix, builds
# the examples against that prefix, then, first in the user's current theme and then in each
# installed Debian theme, draws a contact sheet and resolves icons with zeficonfinder.
#     scripts/run-demo.sh [--qt6] [iconname...]
# --qt6 builds against Qt 6, into build-demo-qt6.
set -euo pipefail
cd "$(dirname "$0")/.."
QT=5
SUFFIX=""
if [ "${1:-}" = --qt6 ]; then
    QT=6
    SUFFIX=6
    shift
fi
BUILD="$PWD/build-demo${SUFFIX:+-qt6}"
STAGE="$BUILD/stage"
SHEETS="$BUILD/sheets"

./scripts/install-deps.sh
./scripts/build-staged.sh "$BUILD" "$STAGE" "$QT"
mkdir -p "$SHEETS"

if [ "$#" -eq 0 ]; then
    set -- folder text-x-generic audio-x-wav user-home document-open
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
chmod 700 "$WORK"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$WORK}"

# The contact sheet says which theme the library chose and why, then each name is resolved.
# Every run gets a pixmap cache of its own: the shared cache holds one theme's icons at a time.
show_theme() {
    local sheet="$1"
    shift
    mkdir -p "$WORK/cache-${sheet%.png}"
    XDG_CACHE_HOME="$WORK/cache-${sheet%.png}" "$BUILD/examples/contactsheet" "$SHEETS/$sheet" \
        | sed 's/^/  /'
    local name path
    for name in "$@"; do
        path="$("$BUILD/bin/zeficonfinder$SUFFIX" "$name" 2>/dev/null)" \
            || path="(not found in this theme's chain)"
        printf '  %-20s %s\n' "$name" "$path"
    done
}

echo "== current theme (from your settings)"
show_theme current.png "$@"

# Each theme gets a settings folder naming it in each program's own settings, which come
# before Qt's theme name.
for theme in Papirus Adwaita Tango hicolor; do
    [ -f "/usr/share/icons/$theme/index.theme" ] || continue
    mkdir -p "$WORK/$theme"
    for program in zeficonfinder contactsheet; do
        printf '[Icons]\nTheme=%s\n' "$theme" > "$WORK/$theme/${program}rc"
    done
    echo "== $theme"
    XDG_CONFIG_HOME="$WORK/$theme" show_theme "$theme.png" "$@"
done
echo "Contact sheets are in $SHEETS"
