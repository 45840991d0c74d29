#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Builds the Debian packages with CPack, of the Qt 5 build and of the Qt 6 build, checks them
# with lintian (no errors allowed), installs both sets together on this machine with apt-get,
# and then, with no plugin or library path set, checks for each Qt what an application
# developer gets: the finder, Qt finding the plugins and the platform theme, examples/ built
# with find_package() and with pkg-config and run, and that a program of one Qt loads nothing
# of the other. Removes the packages, and whatever apt-get brought along for them, at the end,
# also on failure; the machine's package list is then the one it started with. Needs root or
# sudo. The packages stay in build-packages/debs.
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
build_packages() {
    local major="$1" tree="$BUILD/qt$1"
    CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
        LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
        cmake -S . -B "$tree" -DZEF_QT_MAJOR_VERSION="$major" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX=/usr -DZEF_BUILD_TESTING=OFF -DZEF_WERROR=ON > /dev/null
    cmake --build "$tree" -j "$JOBS" > /dev/null
    (cd "$tree" && cpack -G DEB -B "$DEBS" > "$tree/cpack.log")
    rm -rf "$DEBS/_CPack_Packages"
}
build_packages 5
build_packages 6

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

# What a program of Qt $1 loads, dlopen()ed plugins included, must be of that Qt alone: no
# library of the other Qt and none of our own built for it.
loads_only_its_qt() {
    local major="$1" other
    shift
    if [ "$major" = 6 ]; then other='libQt5|libZefIconThemes\.so|libZefPlatform\.so'
    else other='libQt6|libZefIconThemes6|libZefPlatform6'; fi
    if LD_DEBUG=files "$@" 2>&1 > /dev/null | grep 'calling init:' | grep -E "$other"; then
        echo "a Qt $major program loaded the above" >&2
        return 1
    fi
}

# Everything an application developer of Qt $1 uses, from the installed packages only.
check_qt() {
    local major="$1" suffix="" examples="$WORK/examples$1"
    [ "$major" = 6 ] && suffix=6
    local finder="zeficonfinder$suffix" package="ZefIconThemes$suffix"

    echo "== Qt $major: $finder"
    folder="$("$finder" folder)"
    echo "  folder: $folder"
    case "$folder" in /usr/share/icons/Papirus/*) ;; *) echo "not Papirus' folder icon" >&2; exit 1 ;; esac
    man -w "$finder" > /dev/null

    echo "== Qt $major: examples with find_package($package)"
    cmake -S examples -B "$examples" -DZEF_QT_MAJOR_VERSION="$major" -DCMAKE_BUILD_TYPE=Release \
        -DZEF_WERROR=ON > /dev/null
    cmake --build "$examples" -j "$JOBS" > /dev/null
    "$examples/plugincheck" folder
    QT_QPA_PLATFORMTHEME=zef "$examples/plugincheck" folder
    loads_only_its_qt "$major" env QT_QPA_PLATFORMTHEME=zef "$examples/plugincheck" folder
    loads_only_its_qt "$major" env QT_QPA_PLATFORMTHEME=zef "$examples/qtonlytoolbar" \
        "$WORK/toolbar$major.png"
    "$examples/listthemes" | head -n 3
    "$examples/contactsheet" "$WORK/sheet$major.png"
    "$examples/iconwidgetshots" "$WORK/shots$major"
    dbus-run-session -- "$examples/themeswitch" --emit
    test -s "$WORK/sheet$major.png"
    test -s "$WORK/shots$major/icondialog.png"

    echo "== Qt $major: first program with pkg-config $package"
    version="$(pkg-config --modversion "$package")"
    test "$version" = "$(dpkg-query -W -f '${Version}' "libzeficonthemes$suffix-dev" \
        | sed 's/-[^-]*$//')"
    c++ -std=c++17 -fPIC examples/firstprogram.cpp $(pkg-config --cflags --libs "$package") \
        -o "$WORK/firstprogram$major"
    from_pkgconfig="$("$WORK/firstprogram$major")"
    from_cmake="$("$examples/firstprogram")"
    echo "  $package $version: $from_pkgconfig"
    test -n "$from_pkgconfig"
    test "$from_pkgconfig" = "$from_cmake"
}

check_qt 5
check_qt 6
echo "Packages checked."
