#!/bin/bash
# Installs what is needed, builds the library and its tools, and resolves icons with
# zeficonfinder: first in the user's current theme, then in each installed Debian theme.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$PWD/build-demo"

./scripts/install-deps.sh
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
cmake --build "$BUILD" -j "$(nproc)" > /dev/null

if [ "$#" -eq 0 ]; then
    set -- folder text-x-generic audio-x-wav user-home document-open
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
chmod 700 "$WORK"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$WORK}"

find_icons() {
    "$BUILD/bin/zeficonfinder" "$@" || echo "(stopped: a name did not resolve, exit status $?)"
}

echo "== current theme (from your settings)"
find_icons "$@"

# The tool reads the theme from the settings, so each run gets a settings folder naming it.
for theme in Papirus Adwaita Tango hicolor; do
    [ -f "/usr/share/icons/$theme/index.theme" ] || continue
    mkdir -p "$WORK/$theme"
    printf '[Icons]\nTheme=%s\n' "$theme" > "$WORK/$theme/zeficonfinderrc"
    echo "== $theme"
    XDG_CONFIG_HOME="$WORK/$theme" find_icons "$@"
done
