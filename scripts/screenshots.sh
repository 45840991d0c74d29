#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Takes the README's pictures of the icon dialog and the icon button from this machine's
# Papirus theme, offscreen: builds and installs the library into a private prefix, builds
# examples/ against it and runs iconwidgetshots, which writes the PNGs into docs/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD="$ROOT/build-shots"
STAGE="$BUILD/stage"
OUT="${1:-$ROOT/docs/screenshots}"
THEME="${ZEF_SCREENSHOT_THEME:-Papirus}"

./scripts/install-deps.sh
if [ ! -f "/usr/share/icons/$THEME/index.theme" ]; then
    echo "The icon theme $THEME is not installed." >&2
    exit 1
fi
./scripts/build-staged.sh "$BUILD" "$STAGE"

# A private home: the pictures show neither the user's settings nor their cached pixmaps.
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
chmod 700 "$WORK"
mkdir -p "$WORK/config" "$WORK/cache" "$WORK/data"
printf '[Icons]\nTheme=%s\n' "$THEME" > "$WORK/config/iconwidgetshotsrc"
HOME="$WORK" XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache" \
    XDG_DATA_HOME="$WORK/data" XDG_RUNTIME_DIR="$WORK" QT_QPA_PLATFORM=offscreen \
    LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE= \
    "$BUILD/examples/iconwidgetshots" "$OUT"
