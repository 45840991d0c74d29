// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFUNCACHEDPAPIRUS_H
#define ZEFUNCACHEDPAPIRUS_H

#include <QDir>
#include <QTemporaryDir>

/// A data folder standing in for /usr/share, made of links, in which icons/Papirus is a real
/// folder holding links to each of Papirus's folders and its index.theme but not its
/// icon-theme.cache. GTK, Qt and the library read that cache only from the theme's own
/// folder, and /usr/share is not among the data folders, so none of them finds one; every
/// other theme keeps its own.
class ZefUncachedPapirus
{
public:
    /// Lays the tree out; false when a folder or a link could not be made.
    bool create()
    {
        const QString share = dataDir();
        const QString icons = share + QLatin1String("/icons");
        return linkEntries(QStringLiteral("/usr/share"), share, QStringLiteral("icons"))
            && linkEntries(QStringLiteral("/usr/share/icons"), icons, QStringLiteral("Papirus"))
            && linkEntries(QStringLiteral("/usr/share/icons/Papirus"),
                icons + QLatin1String("/Papirus"), QStringLiteral("icon-theme.cache"));
    }

    /// The folder to name in XDG_DATA_DIRS instead of /usr/share.
    QString dataDir() const { return mRoot.path() + QLatin1String("/share"); }

private:
    static bool linkEntries(const QString &from, const QString &to, const QString &except)
    {
        if (!QDir().mkpath(to))
            return false;
        const QStringList names = QDir(from).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            if (name != except
                && !QFile::link(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
                return false;
        }
        return true;
    }

    QTemporaryDir mRoot;
};

#endif
