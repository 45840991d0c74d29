// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The free functions of older applications, all on the process-wide loader.
#include "zeficonloader.h"

namespace {

// Offers icon loading as plain functions, each tied to one icon group. The pixmap functions go
// through globalIcon() and the QIcon ones through globalIconSet(), and both pass the request to
// ZefIconLoader::global(). They keep no state of their own, so application folders or a custom
// palette set on another loader have no effect here, and they may be called only while the global
// loader exists.
QPixmap globalIcon(const QString &name, ZefIconLoader::Group group, int size, int state,
    const QStringList &overlays)
{
    return ZefIconLoader::global()->loadIcon(name, group, size, state, overlays, nullptr, false);
}

// Takes no state or overlays, unlike globalIcon(): a QIcon is given its mode when it is painted.
QIcon globalIconSet(const QString &name, ZefIconLoader::Group group, int size)
{
    return ZefIconLoader::global()->loadIconSet(name, group, size, false);
}

} // namespace

QPixmap DesktopIcon(const QString &name, int force_size, int state, const QStringList &overlays)
{
    return globalIcon(name, ZefIconLoader::Desktop, force_size, state, overlays);
}

QPixmap BarIcon(const QString &name, int force_size, int state, const QStringList &overlays)
{
    return globalIcon(name, ZefIconLoader::Toolbar, force_size, state, overlays);
}

QPixmap SmallIcon(const QString &name, int force_size, int state, const QStringList &overlays)
{
    return globalIcon(name, ZefIconLoader::Small, force_size, state, overlays);
}

QPixmap MainBarIcon(const QString &name, int force_size, int state, const QStringList &overlays)
{
    return globalIcon(name, ZefIconLoader::MainToolbar, force_size, state, overlays);
}

// Has no size parameter and passes 0, since application pictures are looked up by name in the
// search paths, not by size in the themes.
QPixmap UserIcon(const QString &name, int state, const QStringList &overlays)
{
    return globalIcon(name, ZefIconLoader::User, 0, state, overlays);
}

QIcon DesktopIconSet(const QString &name, int force_size)
{
    return globalIconSet(name, ZefIconLoader::Desktop, force_size);
}

QIcon BarIconSet(const QString &name, int force_size)
{
    return globalIconSet(name, ZefIconLoader::Toolbar, force_size);
}

QIcon SmallIconSet(const QString &name, int force_size)
{
    return globalIconSet(name, ZefIconLoader::Small, force_size);
}

QIcon MainBarIconSet(const QString &name, int force_size)
{
    return globalIconSet(name, ZefIconLoader::MainToolbar, force_size);
}

// Passes 0 for the size as UserIcon() does.
QIcon UserIconSet(const QString &name) { return globalIconSet(name, ZefIconLoader::User, 0); }
