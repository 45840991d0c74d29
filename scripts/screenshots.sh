#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Takes the README's pictures of the icon dialog and the icon button from this machine's
# Papirus theme, offscreen: builds and installs the library into a private prefix, builds
# examples/ against it and runs iconwidgetshots, which writes the PNGs into docs/screenshots.
# Then pictures the Qt-only qtonlytoolbar under the platform theme "zef" with Adwaita and with
# Papirus, and once without it; last, under "zef" with Adwaita as GNOME 44 and later ship it
# (scripts/symbolic-adwaita.sh), on Qt's light palette and on a dark one. The program has no
# palette code: the dark palette comes from the platform theme's base, qt5ct, with the
# "darker" colour scheme qt5ct ships.
#     scripts/screenshots.sh [--qt6] [FOLDER]
# --qt6 builds against Qt 6, into build-shots-qt6.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
QT=5
SUFFIX=""
if [ "${1:-}" = --qt6 ]; then
    QT=6
    SUFFIX=-qt6
    shift
fi
BUILD="$ROOT/build-shots$SUFFIX"
STAGE="$BUILD/stage"
OUT="${1:-$ROOT/docs/screenshots}"
THEME="${ZEF_SCREENSHOT_THEME:-Papirus}"

./scripts/install-deps.sh
if [ ! -f "/usr/share/icons/$THEME/index.theme" ]; then
    echo "The icon theme $THEME is not installed." >&2
    exit 1
fi
./scripts/build-staged.sh "$BUILD" "$STAGE" "$QT"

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

# The Qt-only program: the theme reaches it only through the platform theme.
PLUGINS="$(dirname "$(find "$STAGE" -type d -name platformthemes | head -n 1)")"
shoot_toolbar() {
    local picture="$1" theme="$2"
    shift 2
    rm -rf "$WORK/cache"/*
    printf '[Icons]\nTheme=%s\n' "$theme" > "$WORK/config/zefglobals"
    env HOME="$WORK" XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache" \
        XDG_DATA_HOME="$WORK/data" XDG_RUNTIME_DIR="$WORK" QT_QPA_PLATFORM=offscreen \
        LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE= "$@" "$BUILD/examples/qtonlytoolbar" "$OUT/$picture"
}
for theme in Adwaita Papirus; do
    lower="$(echo "$theme" | tr '[:upper:]' '[:lower:]')"
    shoot_toolbar "qtonly-zef-$lower.png" "$theme" QT_PLUGIN_PATH="$PLUGINS" QT_QPA_PLATFORMTHEME=zef
done
shoot_toolbar qtonly-plain.png Papirus

# Nothing of the system's Adwaita may join in: the data folders are the built one alone.
"$ROOT/scripts/symbolic-adwaita.sh" "$WORK/symbolic"
mkdir -p "$WORK/config/qt5ct"
printf '[Appearance]\nstyle=Fusion\ncustom_palette=true\ncolor_scheme_path=%s\n' \
    /usr/share/qt5ct/colors/darker.conf > "$WORK/config/qt5ct/qt5ct.conf"
SYMBOLIC=(QT_PLUGIN_PATH="$PLUGINS" QT_QPA_PLATFORMTHEME=zef XDG_DATA_DIRS="$WORK/symbolic")
shoot_toolbar qtonly-zef-adwaita-symbolic-light.png Adwaita "${SYMBOLIC[@]}"
shoot_toolbar qtonly-zef-adwaita-symbolic-dark.png Adwaita "${SYMBOLIC[@]}" \
    ZEF_PLATFORMTHEME_BASE=qt5ct
echo "Pictures written to $OUT"
