#!/bin/bash
# SPDX-FileCopyrightText: 2026 ZefIconThemes developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Runs COMMAND... as root in a throw-away root: an overlay of this machine's root file system
# whose changes go to memory and vanish when the command ends. The command may install and
# remove packages as it likes; the machine keeps its own packages, files and package locks,
# and another apt-get running meanwhile never waits for it. The command starts in the current
# folder, with this environment; that folder is the machine's own, so what the command writes
# there stays.
#     scripts/scratch-root.sh COMMAND...
set -euo pipefail
[ "$#" -gt 0 ] || { echo "usage: $0 COMMAND..." >&2; exit 2; }
if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env "$0" "$@"
fi
SCRATCH="$(mktemp -d /tmp/zef-scratch-root.XXXXXX)"
trap 'rm -rf "$SCRATCH"' EXIT

# The mounts live in a mount namespace of their own, so they end with the command.
unshare --mount --propagation private -- /bin/bash -euo pipefail -c '
    scratch="$1" here="$2"
    shift 2
    mount -t tmpfs -o mode=0755 zef-scratch "$scratch"
    mkdir "$scratch/upper" "$scratch/work" "$scratch/root"
    mount -t overlay zef-scratch -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" \
        "$scratch/root"
    mount --rbind /dev "$scratch/root/dev"
    mount --rbind /sys "$scratch/root/sys"
    mount -t proc proc "$scratch/root/proc"
    mount -t tmpfs -o mode=0755 tmpfs "$scratch/root/run"
    # The current folder itself, wherever it lies: another file system is not in the overlay.
    mount --rbind "$here" "$scratch/root$here"
    exec chroot "$scratch/root" /bin/sh -c "cd \"\$0\" && exec \"\$@\"" "$here" "$@"
' zef-scratch-root "$SCRATCH" "$PWD" "$@"
