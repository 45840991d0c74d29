#!/bin/sh
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Installs every Debian package needed to build, test and demonstrate ZefIconThemes.
# Does nothing when all of them are present already.
set -eu

PACKAGES="
build-essential cmake pkg-config clang-format
clang libclang-rt-14-dev
qtbase5-dev qtbase5-private-dev qtbase5-dev-tools libqt5svg5-dev
qtdeclarative5-dev qml-module-qtquick2 qttools5-dev qttools5-dev-tools
qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev
qt6-declarative-dev qml6-module-qtquick qml6-module-qtqml-workerscript qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
liblmdb-dev zlib1g-dev libdeflate-dev gettext
dbus dbus-x11
hicolor-icon-theme adwaita-icon-theme papirus-icon-theme tango-icon-theme
libgtk-3-dev strace dosfstools
fonts-dejavu-core
doxygen lintian dpkg-dev file reuse
"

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
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
