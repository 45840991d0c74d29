// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONTHEME_H
#define ZEFICONTHEME_H

/// @file
/// ZefIconTheme, one installed icon theme and the registry of installed themes.

#include "zeficonloader.h"
#include "zeficonthemes_export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class ZefIconThemePrivate;

/// One installed icon theme, read once from its index file; afterwards it only answers
/// questions. The static members form the process-wide registry of installed themes.
class ZEFICONTHEMES_EXPORT ZefIconTheme
{
public:
    /// The kinds of context menu whose standard actions assignIconsToContextMenu() knows.
    enum ContextMenus : int {
        TextEditor = 0,
        ReadOnlyText = 1,
    };

    /// Reads the theme whose folder is called @p name below the icon roots. @p appName and
    /// @p basePathHint add the application's own folders, and only for "hicolor" and
    /// "locolor". A theme without an index file is still usable, but empty and invalid.
    explicit ZefIconTheme(const QString &name, const QString &appName = QString(),
        const QString &basePathHint = QString());
    ~ZefIconTheme();

    /// The display name ("Name", localised); empty when no index file was found.
    QString name() const;
    /// The folder name the theme was constructed with.
    QString internalName() const;
    /// The description ("Comment", localised).
    QString description() const;
    /// The "Example" value.
    QString example() const;
    /// The "ScreenShot" value.
    QString screenshot() const;
    /// The base folder whose index file was read, ending in "/"; empty when none was found.
    QString dir() const;
    /// The parent themes in file order, with "default" read as "hicolor" (except in hicolor).
    QStringList inherits() const;
    /// True when at least one listed directory exists and was understood.
    bool isValid() const;
    /// The "Hidden" value.
    bool isHidden() const;
    /// The "DisplayDepth" value, 32 when missing.
    int depth() const;
    /// The default size of @p group; -1 and a warning for a group outside Desktop to Dialog.
    int defaultSize(ZefIconLoader::Group group) const;
    /// The available sizes of @p group; empty and a warning for a group outside Desktop to Dialog.
    QList<int> querySizes(ZefIconLoader::Group group) const;
    /// The "FollowsColorScheme" value: stylable SVGs of this theme are recoloured.
    bool followsColorScheme() const;

    /// Full path of the file @p name (with its extension) inside this theme only, or empty
    /// when no directory fits @p size at @p scale. Parents are not searched.
    QString iconPath(
        const QString &name, int size, ZefIconLoader::MatchType match, qreal scale) const;
    /// iconPath() at scale 1.
    QString iconPath(const QString &name, int size, ZefIconLoader::MatchType match) const;
    /// iconPath() for a bare icon name, trying each of the theme's extensions in order.
    QString iconPathByName(
        const QString &iconName, int size, ZefIconLoader::MatchType match, qreal scale) const;
    /// iconPathByName() at scale 1.
    QString iconPathByName(const QString &iconName, int size, ZefIconLoader::MatchType match) const;
    /// Full paths of the icon files of every directory of @p context (Any: all) that serves
    /// @p size; the same file may appear more than once.
    QStringList queryIcons(int size, ZefIconLoader::Context context = ZefIconLoader::Any) const;
    /// Full paths of the icon files of every directory of @p context (Any: all), those of
    /// directories nearest to @p size first.
    QStringList queryIconsByContext(
        int size, ZefIconLoader::Context context = ZefIconLoader::Any) const;
    /// True when the theme has directories and, unless @p context is Any, one of that context.
    bool hasContext(ZefIconLoader::Context context) const;

    /// The internal names of the valid installed themes, each once, hidden ones included.
    /// Cached until reconfigure().
    static QStringList list();
    /// The name of the current theme, never empty. Cached until reconfigure().
    static QString current();
    /// The theme of last resort, "hicolor".
    static QString defaultThemeName();
    /// Forgets the cached current theme and theme list; a forced theme stays in force.
    static void reconfigure();
    /// Makes @p themeName the current theme; an empty name removes the override.
    static void forceThemeForTests(const QString &themeName);
    /// Gives the standard actions of a context menu of @p type their theme icons. The actions
    /// must be in the standard order; with too few actions nothing is changed.
    static void assignIconsToContextMenu(ContextMenus type, QList<QAction *> actions);

private:
    friend class ZefIconThemePrivate;
    Q_DISABLE_COPY(ZefIconTheme)
    const std::unique_ptr<ZefIconThemePrivate> d;
};

#endif
