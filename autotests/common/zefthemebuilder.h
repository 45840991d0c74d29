// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFTHEMEBUILDER_H
#define ZEFTHEMEBUILDER_H

#include "zefpixels.h"
#include "zeftestenvironment.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QStringList>

#include <initializer_list>

/// Writes a fixture icon theme into one folder: an index.theme of a name, the themes it
/// inherits, more keys and folder sections, and the icon files. A well-formed index only: a
/// malformed or hostile file is a fixture of its own, written as it is.
///
///     ZefThemeBuilder::user("pipe", "Pipe")
///         .defaultSizes({{"Desktop", 32}, {"Toolbar", 22}})
///         .fixed("22x22/actions", 22, "Actions")
///         .scalable("scalable/actions", 16, 8, 512, "Actions")
///         .png("22x22/actions/red.png", 22, Qt::red)
///         .write();
class ZefThemeBuilder
{
public:
    /// A theme in @p folder, an absolute path; @p name is its Name=, none when empty.
    explicit ZefThemeBuilder(const QString &folder, const QString &name = QString())
        : mFolder(folder)
    {
        if (!name.isEmpty())
            key("Name", name);
    }

    /// The theme @p internalName among the user's icons (below XDG_DATA_HOME), named @p name.
    static ZefThemeBuilder user(const QString &internalName, const QString &name = QString())
    {
        return ZefThemeBuilder(zefDataFile(QLatin1String("icons/") + internalName), name);
    }

    /// Inherits=, a comma-separated list.
    ZefThemeBuilder &inherits(const QString &themes) { return key("Inherits", themes); }

    /// FollowsColorScheme=true.
    ZefThemeBuilder &followsColorScheme() { return key("FollowsColorScheme", "true"); }

    /// One more key of the group [Icon Theme], written after Name= in the order given.
    ZefThemeBuilder &key(const QByteArray &key, const QString &value)
    {
        mKeys.append({key, value.toUtf8()});
        return *this;
    }

    /// "<group>Default=<size>" for each group and size, for example {{"Desktop", 32}}.
    ZefThemeBuilder &defaultSizes(std::initializer_list<QPair<const char *, int>> sizes)
    {
        for (const auto &size : sizes)
            key(QByteArray(size.first) + "Default", QString::number(size.second));
        return *this;
    }

    /// A folder of @p size pixels and Type=@p type (no Type= line while empty, which makes it
    /// Threshold); no Context= line while @p context is empty.
    ZefThemeBuilder &folder(
        const QString &path, int size, const QString &type, const QString &context = QString())
    {
        Folder added {path, {{"Size", QByteArray::number(size)}}, false};
        if (!context.isEmpty())
            added.mKeys.append({"Context", context.toUtf8()});
        if (!type.isEmpty())
            added.mKeys.append({"Type", type.toUtf8()});
        mFolders.append(added);
        return *this;
    }

    /// A folder of Type=Fixed.
    ZefThemeBuilder &fixed(const QString &path, int size, const QString &context = QString())
    {
        return folder(path, size, QStringLiteral("Fixed"), context);
    }

    /// A folder of Type=Scalable from @p minSize to @p maxSize.
    ZefThemeBuilder &scalable(
        const QString &path, int size, int minSize, int maxSize, const QString &context = QString())
    {
        folder(path, size, QStringLiteral("Scalable"), context);
        return folderKey("MinSize", QString::number(minSize))
            .folderKey("MaxSize", QString::number(maxSize));
    }

    /// A folder of Type=Threshold, @p threshold pixels either side of @p size.
    ZefThemeBuilder &threshold(
        const QString &path, int size, int threshold, const QString &context = QString())
    {
        folder(path, size, QStringLiteral("Threshold"), context);
        return folderKey("Threshold", QString::number(threshold));
    }

    /// Scale=@p scale for the folder added last. Unless @p listedInDirectories, it is listed in
    /// ScaledDirectories= instead of Directories=.
    ZefThemeBuilder &scale(int scale, bool listedInDirectories = false)
    {
        mFolders.last().mScaledList = !listedInDirectories;
        return folderKey("Scale", QString::number(scale));
    }

    /// One more key of the section of the folder added last.
    ZefThemeBuilder &folderKey(const QByteArray &key, const QString &value)
    {
        mFolders.last().mKeys.append({key, value.toUtf8()});
        return *this;
    }

    /// The file @p relative to the theme's folder, written with @p bytes (an SVG's text, or
    /// bytes that only need to be there).
    ZefThemeBuilder &file(const QString &relative, const QByteArray &bytes)
    {
        mFiles.append({relative, bytes});
        return *this;
    }

    /// A PNG of @p side by @p side pixels of one @p color, so that a pixel tells which file was
    /// drawn.
    ZefThemeBuilder &png(const QString &relative, int side, const QColor &color)
    {
        return file(relative, zefSolidPng(side, color));
    }

    /// write() also creates every listed folder, holding files or not.
    ZefThemeBuilder &makeFolders()
    {
        mMakeFolders = true;
        return *this;
    }

    /// The theme's folder, without a trailing slash.
    QString folder() const { return mFolder; }

    /// The path of @p relative in the theme's folder.
    QString path(const QString &relative) const { return mFolder + QLatin1Char('/') + relative; }

    /// The text of index.theme.
    QByteArray index() const
    {
        QStringList listed;
        QStringList scaled;
        for (const Folder &folder : mFolders)
            (folder.mScaledList ? scaled : listed).append(folder.mPath);
        Lines keys = mKeys;
        if (!listed.isEmpty())
            keys.append({"Directories", listed.join(QLatin1Char(',')).toUtf8()});
        if (!scaled.isEmpty())
            keys.append({"ScaledDirectories", scaled.join(QLatin1Char(',')).toUtf8()});
        QByteArray text = group("Icon Theme", keys);
        for (const Folder &folder : mFolders)
            text += '\n' + group(folder.mPath.toUtf8(), folder.mKeys);
        return text;
    }

    /// Writes index.theme and the files in the order given, creating the folders they need.
    /// False on failure.
    bool write() const
    {
        if (!zefWriteFile(path(QStringLiteral("index.theme")), index()))
            return false;
        for (const Folder &folder : mFolders) {
            if (mMakeFolders && !QDir().mkpath(path(folder.mPath)))
                return false;
        }
        for (const auto &file : mFiles) {
            if (!zefWriteFile(path(file.first), file.second))
                return false;
        }
        return true;
    }

private:
    using Lines = QList<QPair<QByteArray, QByteArray>>;

    struct Folder
    {
        QString mPath;
        Lines mKeys;
        bool mScaledList;
    };

    static QByteArray group(const QByteArray &name, const Lines &keys)
    {
        QByteArray text = '[' + name + "]\n";
        for (const auto &line : keys)
            text += line.first + '=' + line.second + '\n';
        return text;
    }

    QString mFolder;
    Lines mKeys;
    QList<Folder> mFolders;
    QList<QPair<QString, QByteArray>> mFiles;
    bool mMakeFolders = false;
};

#endif
