#!/bin/sh
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Installs every Debian package needed to build, test and demonstrate ZefIconThemes.
# Does nothing when all of them are present already. Waits, up to ten minutes, for another
# apt-get or dpkg that holds the package lock, instead of failing.
set -eu

PACKAGES="
build-essential cmake pkg-config clang-format
clang libclang-rt-14-dev
qtbase5-dev qtbase5-private-dev qtbase5-dev-tools libqt5svg5-dev
qtdeclarative5-dev qml-module-qtquick2 qml-module-qttest qttools5-dev qttools5-dev-tools
qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev
qt6-declarative-dev qml6-module-qtquick qml6-module-qtqml-workerscript qml6-module-qttest
qml6-module-qtquick-window qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
qt5-xdgdesktopportal-platformtheme qt6-xdgdesktopportal-platformtheme
liblmdb-dev zlib1g-dev libdeflate-dev gettext
dbus dbus-x11
hicolor-icon-theme adwaita-icon-theme papirus-icon-theme tango-icon-theme
libgtk-3-dev strace dosfstools
fonts-dejavu-core qt5ct
doxygen qhelpgenerator-qt5 qt6-documentation-tools qtbase5-doc-dev qtdeclarative5-doc-dev
lintian dpkg-dev file reuse python3
"
LOCK_TIMEOUT=600

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing:$missing"
# apt-get update takes the lists' lock without waiting for it, so it is asked again.
waited=0
until output="$($SUDO apt-get update -qq 2>&1)"; do
    if ! echo "$output" | grep -q "Could not get lock" || [ "$waited" -ge "$LOCK_TIMEOUT" ]; then
        echo "$output" >&2
        exit 1
    fi
    [ "$waited" -eq 0 ] && echo "Waiting for another package manager to finish ..."
    sleep 5
    waited=$((waited + 5))
done
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout="$LOCK_TIMEOUT" $missing
