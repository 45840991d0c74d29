#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Builds the Debian packages with CPack, checks them with lintian (no errors allowed), installs
# them on this machine with apt-get, and then, with no plugin or library path set, checks what an
# application developer gets: zeficonfinder, Qt finding both plugins, examples/ built with
# find_package(ZefIconThemes) and with pkg-config and run. Removes the packages, and whatever
# apt-get brought along for them, at the end, also on failure; the machine's package list is
# then the one it started with. Needs root or sudo. The packages stay in build-packages/debs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD="$ROOT/build-packages"
DEBS="$BUILD/debs"
JOBS="$(nproc)"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

./scripts/install-deps.sh

# Packages are built as Debian builds them: for /usr, with its hardening flags.
export DEB_BUILD_MAINT_OPTIONS="hardening=+bindnow"
rm -rf "$BUILD"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DZEF_BUILD_TESTING=OFF -DZEF_WERROR=ON > /dev/null
cmake --build "$BUILD" -j "$JOBS" > /dev/null
(cd "$BUILD" && cpack -G DEB -B "$DEBS" > "$BUILD/cpack.log")
rm -rf "$DEBS/_CPack_Packages"

for deb in "$DEBS"/*.deb; do
    echo "== $(basename "$deb")"
    dpkg-deb --field "$deb" Depends Recommends Suggests | sed 's/^/  /'
    dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print "  " $6 }'
done
echo "== lintian"
lintian --fail-on error "$DEBS"/*.deb 2>&1 | grep -v '^N:\|root privileges' || true
# The pipeline above shows the tags; this run decides.
lintian --fail-on error "$DEBS"/*.deb > /dev/null 2>&1

mapfile -t PACKAGES < <(for deb in "$DEBS"/*.deb; do dpkg-deb --field "$deb" Package; done)
installed_packages() {
    dpkg-query -W -f '${db:Status-Abbrev} ${binary:Package}\n' | awk '$1 != "un" { print $2 }' \
        | LC_ALL=C sort
}
for package in "${PACKAGES[@]}"; do
    if dpkg-query -W -f '${db:Status-Abbrev}' "$package" 2> /dev/null | grep -q '^[ihr]'; then
        echo "$package is installed already; remove it first." >&2
        exit 1
    fi
done

WORK="$(mktemp -d)"
installed_packages > "$WORK/before"
restore() {
    local status=$?
    echo "== removing the packages"
    installed_packages > "$WORK/after"
    mapfile -t added < <(LC_ALL=C comm -13 "$WORK/before" "$WORK/after")
    if [ "${#added[@]}" -gt 0 ]; then
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y -qq "${added[@]}" > /dev/null
    fi
    installed_packages > "$WORK/after"
    $SUDO apt-get check -qq || status=1
    if ! cmp -s "$WORK/before" "$WORK/after"; then
        echo "The package list differs from the one before:" >&2
        diff "$WORK/before" "$WORK/after" >&2 || true
        status=1
    fi
    rm -rf "$WORK"
    exit "$status"
}
trap restore EXIT

echo "== apt-get install"
(cd "$DEBS" && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq \
    --no-install-recommends ./*.deb > "$WORK/apt.log")

# A user's plain session: private settings naming an installed theme, no paths for Qt.
unset QT_PLUGIN_PATH LD_LIBRARY_PATH QML2_IMPORT_PATH
mkdir -p "$WORK/config" "$WORK/cache" "$WORK/data" "$WORK/runtime"
chmod 700 "$WORK/runtime"
printf '[Icons]\nTheme=Papirus\n' > "$WORK/config/zefglobals"
export XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache" XDG_DATA_HOME="$WORK/data"
export XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=offscreen

echo "== zeficonfinder"
folder="$(zeficonfinder folder)"
echo "  folder: $folder"
case "$folder" in /usr/share/icons/Papirus/*) ;; *) echo "not Papirus' folder icon" >&2; exit 1 ;; esac
man -w zeficonfinder > /dev/null

echo "== examples with find_package(ZefIconThemes)"
cmake -S examples -B "$WORK/examples" -DCMAKE_BUILD_TYPE=Release -DZEF_WERROR=ON > /dev/null
cmake --build "$WORK/examples" -j "$JOBS" > /dev/null
"$WORK/examples/plugincheck" folder
QT_QPA_PLATFORMTHEME=zef "$WORK/examples/plugincheck" folder
"$WORK/examples/listthemes" | head -n 3
"$WORK/examples/contactsheet" "$WORK/sheet.png"
"$WORK/examples/iconwidgetshots" "$WORK/shots"
dbus-run-session -- "$WORK/examples/themeswitch" --emit
test -s "$WORK/sheet.png"
test -s "$WORK/shots/icondialog.png"

echo "== first program with pkg-config"
version="$(pkg-config --modversion ZefIconThemes)"
test "$version" = "$(dpkg-query -W -f '${Version}' libzeficonthemes-dev | sed 's/-[^-]*$//')"
c++ -std=c++17 -fPIC examples/firstprogram.cpp $(pkg-config --cflags --libs ZefIconThemes) \
    -o "$WORK/firstprogram"
from_pkgconfig="$("$WORK/firstprogram")"
from_cmake="$("$WORK/examples/firstprogram")"
echo "  ZefIconThemes $version: $from_pkgconfig"
test -n "$from_pkgconfig"
test "$from_pkgconfig" = "$from_cmake"
echo "Packages checked."
