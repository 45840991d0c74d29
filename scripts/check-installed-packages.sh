#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Run by check-packages.sh inside a throw-away root (scripts/scratch-root.sh), never on its own:
# it removes any of our packages that are installed, installs those of DEBS with apt-get, and
# then, with no plugin, library or QML path set, checks for each Qt what an application
# developer gets: the finder, Qt finding the plugins, the platform theme and the QML module,
# the reference where Qt's help viewers look, examples/ built with find_package() and with
# pkg-config and run, and that a program of one Qt loads nothing of the other. Last, what a
# user gets from the session packages: the environment systemd gives the session, an
# unmodified Qt program in it, and the session as before once they are removed.
#     scripts/check-installed-packages.sh DEBS
set -euo pipefail
cd "$(dirname "$0")/.."
DEBS="$1"
JOBS="$(nproc)"
[ "$(id -u)" -eq 0 ] || { echo "$0 runs as root in a throw-away root" >&2; exit 1; }

mapfile -t PACKAGES < <(for deb in "$DEBS"/*.deb; do dpkg-deb --field "$deb" Package; done)
mapfile -t PRESENT < <(dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' "${PACKAGES[@]}" \
    2> /dev/null | awk '$1 ~ /^[ihr]/ { print $2 }')
if [ "${#PRESENT[@]}" -gt 0 ]; then
    echo "== this machine has ${PRESENT[*]}: removed in the throw-away root only"
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${PRESENT[@]}" > /dev/null
fi

WORK="$(mktemp -d)"
# A user's plain session: private settings naming an installed theme, no paths for Qt.
unset QT_PLUGIN_PATH LD_LIBRARY_PATH QML2_IMPORT_PATH QML_IMPORT_PATH QT_QPA_PLATFORMTHEME
unset ZEF_PLATFORMTHEME_BASE
mkdir -p "$WORK/config" "$WORK/cache" "$WORK/data" "$WORK/runtime"
chmod 700 "$WORK/runtime"
printf '[Icons]\nTheme=Papirus\n' > "$WORK/config/zefglobals"
export XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache" XDG_DATA_HOME="$WORK/data"
export XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=offscreen

# The environment systemd's user manager gives a session of a user whose own environment.d
# chose a platform theme before; the folder HOME, the manager's own environment empty.
GENERATOR=/usr/lib/systemd/user-environment-generators/30-systemd-environment-d-generator
USER_HOME="$WORK/user"
mkdir -p "$USER_HOME/.config/environment.d"
printf 'QT_QPA_PLATFORMTHEME=xdgdesktopportal\n' > "$USER_HOME/.config/environment.d/50-qt.conf"
session_environment() {
    env -i HOME="$USER_HOME" PATH=/usr/bin:/bin "$GENERATOR" | LC_ALL=C sort
}
session_environment > "$WORK/session-before"

echo "== apt-get install"
(cd "$DEBS" && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    ./*.deb > "$WORK/apt.log")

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

qmake_of() { if [ "$1" = 6 ]; then echo /usr/lib/qt6/bin/qmake; else echo /usr/lib/qt5/bin/qmake; fi; }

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

    echo "== Qt $major: the reference"
    local docs help
    docs="$("$(qmake_of "$major")" -query QT_INSTALL_DOCS)"
    help="$docs/zeficonthemes$suffix.qch"
    file --brief "$help" | grep -q '^SQLite 3'
    test -s "/usr/share/doc/libzeficonthemes$suffix-doc/html/classZefIconLoader.html"
    echo "  $help, where Qt Creator and Qt Assistant look"

    echo "== Qt $major: examples with find_package($package)"
    cmake -S examples -B "$examples" -DZEF_QT_MAJOR_VERSION="$major" -DCMAKE_BUILD_TYPE=Release \
        -DZEF_WERROR=ON > /dev/null
    cmake --build "$examples" -j "$JOBS" > /dev/null
    "$examples/plugincheck" folder
    QT_QPA_PLATFORMTHEME=zef "$examples/plugincheck" folder
    loads_only_its_qt "$major" env QT_QPA_PLATFORMTHEME=zef "$examples/plugincheck" folder
    loads_only_its_qt "$major" env QT_QPA_PLATFORMTHEME=zef "$examples/qtonlytoolbar" \
        "$WORK/toolbar$major.png"
    "$examples/qtonlytoolbar" "$WORK/plain$major.png"
    "$examples/listthemes" | head -n 3
    "$examples/contactsheet" "$WORK/sheet$major.png"
    "$examples/iconwidgetshots" "$WORK/shots$major"
    dbus-run-session -- "$examples/themeswitch" --emit
    test -s "$WORK/sheet$major.png"
    test -s "$WORK/shots$major/icondialog.png"

    echo "== Qt $major: the QML module, imported by a program that links Qt Quick alone"
    "$examples/quickicons" "$WORK/quick$major.png"
    loads_only_its_qt "$major" "$examples/quickicons" "$WORK/quick$major.png"
    echo "  every Icon of examples/quickicons.qml resolved"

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

# The unmodified qtonlytoolbar of Qt $1 in the session's environment: the platform theme zef,
# on the user's earlier choice, draws its icons, and Qt's plain lookup does not.
check_session_program() {
    local major="$1" examples="$WORK/examples$1" loaded
    mapfile -t environment < "$WORK/session"
    loaded="$(env -i PATH="$PATH" HOME="$USER_HOME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" \
        XDG_CACHE_HOME="$XDG_CACHE_HOME" XDG_DATA_HOME="$XDG_DATA_HOME" \
        XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" QT_QPA_PLATFORM=offscreen "${environment[@]}" \
        LD_DEBUG=files dbus-run-session -- "$examples/qtonlytoolbar" "$WORK/session$major.png" \
        2>&1 > /dev/null | grep 'calling init:.*/platformthemes/')"
    echo "$loaded" | sed 's/.*calling init: /  loaded /'
    echo "$loaded" | grep -q "/qt$major/plugins/platformthemes/zefplatformtheme.so"
    echo "$loaded" | grep -q "/qt$major/plugins/platformthemes/libqxdgdesktopportal.so"
    if cmp -s "$WORK/session$major.png" "$WORK/plain$major.png"; then
        echo "qtonlytoolbar of Qt $major looks as without the platform theme" >&2
        return 1
    fi
}

check_session() {
    local sessions=()
    for package in "${PACKAGES[@]}"; do
        case "$package" in *-session) sessions+=("$package") ;; esac
    done
    echo "== the session with ${sessions[*]}"
    session_environment > "$WORK/session"
    sed 's/^/  /' "$WORK/session"
    grep -qx 'QT_QPA_PLATFORMTHEME=zef' "$WORK/session"
    grep -qx 'ZEF_PLATFORMTHEME_BASE=xdgdesktopportal' "$WORK/session"
    check_session_program 5
    check_session_program 6

    echo "== the session without them"
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${sessions[@]}" > /dev/null
    session_environment > "$WORK/session-after"
    diff "$WORK/session-before" "$WORK/session-after"
    echo "  as before"

    echo "== the session with the two lines of the README in the user's environment.d"
    cp src/qt/platformtheme/zefsession.conf "$USER_HOME/.config/environment.d/99-zeficonthemes.conf"
    session_environment > "$WORK/session-user"
    diff <(grep -v '^QT_QPA_PLATFORMTHEME=\|^ZEF_PLATFORMTHEME_BASE=' "$WORK/session-user") \
        <(grep -v '^QT_QPA_PLATFORMTHEME=\|^ZEF_PLATFORMTHEME_BASE=' "$WORK/session")
    grep -qx 'QT_QPA_PLATFORMTHEME=zef' "$WORK/session-user"
    grep -qx 'ZEF_PLATFORMTHEME_BASE=xdgdesktopportal' "$WORK/session-user"
    echo "  the same"
}

check_qt 5
check_qt 6
check_session
rm -rf "$WORK"
echo "Installed packages checked."
