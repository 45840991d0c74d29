#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Builds the Debian packages with CPack, of the Qt 5 build and of the Qt 6 build, the API
# reference's -doc packages included, and checks them with lintian (no errors allowed). Then,
# in a throw-away root (scripts/scratch-root.sh), installs both sets together with apt-get and
# checks what an application developer and a user get (scripts/check-installed-packages.sh).
# This machine's own packages stay as they are, ours included when they are installed, and
# the script says so at the end. Needs root or sudo. The packages stay in build-packages/debs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD="$ROOT/build-packages"
DEBS="$BUILD/debs"
JOBS="$(nproc)"

./scripts/install-deps.sh

# Packages are built as Debian builds them: for /usr, with its hardening flags.
export DEB_BUILD_MAINT_OPTIONS="hardening=+bindnow"
rm -rf "$BUILD"
build_packages() {
    local major="$1" tree="$BUILD/qt$1"
    echo "== building the packages of Qt $major"
    CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
        LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
        cmake -S . -B "$tree" -DZEF_QT_MAJOR_VERSION="$major" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX=/usr -DZEF_BUILD_TESTING=OFF -DZEF_BUILD_DOCS=ON \
        -DZEF_WERROR=ON > /dev/null
    cmake --build "$tree" -j "$JOBS" > /dev/null
    (cd "$tree" && cpack -G DEB -B "$DEBS" > "$tree/cpack.log")
    rm -rf "$DEBS/_CPack_Packages"
}
build_packages 5
build_packages 6

for deb in "$DEBS"/*.deb; do
    echo "== $(basename "$deb")"
    dpkg-deb --field "$deb" Depends Recommends Suggests | sed 's/^/  /'
    dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print "  " $6 }' | grep -v '/html/' || true
done
echo "== lintian"
lintian --fail-on error "$DEBS"/*.deb 2>&1 | grep -v '^N:\|root privileges' || true
# The pipeline above shows the tags; this run decides.
lintian --fail-on error "$DEBS"/*.deb > /dev/null 2>&1

installed_packages() {
    dpkg-query -W -f '${db:Status-Abbrev} ${binary:Package} ${Version}\n' \
        | awk '$1 != "un" { print $2, $3 }' | LC_ALL=C sort
}
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
installed_packages > "$WORK/before"
./scripts/scratch-root.sh ./scripts/check-installed-packages.sh "$DEBS"
installed_packages > "$WORK/after"
if ! cmp -s "$WORK/before" "$WORK/after"; then
    echo "This machine's packages changed meanwhile:" >&2
    diff "$WORK/before" "$WORK/after" >&2 || true
    exit 1
fi
ours="$(grep -cE '^(lib)?zef' "$WORK/after" || true)"
echo "Packages checked; this machine's packages are as they were ($ours of ours installed)."
