#ifndef ZEFICONLOADER_H
#define ZEFICONLOADER_H

#include "zeficonthemes_export.h"

#include <QObject>
#include <QStringList>

#include <memory>

class ZefIconEffect;
class ZefIconLoaderPrivate;
class ZefIconTheme;

/// Finds icons by name in the installed icon themes and hands them out.
///
/// A loader walks a chain of themes: the current theme, its parents, Qt's fallback theme,
/// "hicolor", then the themes of application folders added with addAppDir(). Use global()
/// for the process-wide loader; a loader belongs to the thread that created it.
class ZEFICONTHEMES_EXPORT ZefIconLoader : public QObject
{
    Q_OBJECT

public:
    /// The kind of icons a theme directory holds ("Context" of an index file).
    enum Context {
        Any,
        Action,
        Application,
        Device,
        FileSystem,
        MimeType,
        Animation,
        Category,
        Emblem,
        Emote,
        International,
        Place,
        StatusIcon,
    };
    Q_ENUM(Context)

    /// How the icons of a theme directory relate to sizes ("Type" of an index file).
    enum Type {
        Fixed,
        Scalable,
        Threshold,
    };
    Q_ENUM(Type)

    /// How strictly a theme lookup matches the requested size.
    enum MatchType {
        MatchExact,
        MatchBest,
    };
    Q_ENUM(MatchType)

    /// The use an icon is for; each theme group has its own current size.
    enum Group {
        NoGroup = -1,
        Desktop = 0,
        FirstGroup = 0,
        Toolbar,
        MainToolbar,
        Small,
        Panel,
        Dialog,
        LastGroup,
        User,
    };
    Q_ENUM(Group)

    /// Standard icon sizes in pixels.
    enum StdSizes {
        SizeSmall = 16,
        SizeSmallMedium = 22,
        SizeMedium = 32,
        SizeLarge = 48,
        SizeHuge = 64,
        SizeEnormous = 128,
    };
    Q_ENUM(StdSizes)

    /// The visual state an icon is drawn for.
    enum States {
        DefaultState,
        ActiveState,
        DisabledState,
        SelectedState,
        LastState,
    };
    Q_ENUM(States)

    /// Builds a loader for @p appname (empty: the application's name), searching
    /// @p extraSearchPaths first for application pictures.
    explicit ZefIconLoader(const QString &appname = QString(),
        const QStringList &extraSearchPaths = QStringList(), QObject *parent = nullptr);
    ~ZefIconLoader() override;

    /// The process-wide loader, created on the first call; null once destroyed at exit.
    static ZefIconLoader *global();

    /// Adds the picture folder "<appname>/pics" and the application's own themes, found
    /// below the data folders and below @p themeBaseDir, at the end of the chain.
    void addAppDir(const QString &appname, const QString &themeBaseDir = QString());

    /// Empties the shared pixmap cache of every process and rebuilds this loader for
    /// @p appname and @p extraSearchPaths. Folders added with addAppDir() are dropped.
    void reconfigure(const QString &appname, const QStringList &extraSearchPaths = QStringList());

    /// Folders searched for application pictures (the User group), in order.
    QStringList searchPaths() const;

    /// The current size of @p group in pixels; -1 for a group outside Desktop to Dialog.
    int currentSize(ZefIconLoader::Group group) const;

    /// Whether icons of @p group are alpha blended; false for a group outside Desktop to Dialog.
    bool alphaBlending(ZefIconLoader::Group group) const;

    /// Whether any theme of the chain has icons of @p context.
    bool hasContext(ZefIconLoader::Context context) const;

    /// The current theme, owned by the loader; null when no theme is installed.
    ZefIconTheme *theme() const;

    /// The loader's effect settings; the loader keeps ownership.
    ZefIconEffect *iconEffect() const;

    /// The file for @p name, where @p group_or_size is a group (0 to 5), User (7) for the
    /// application's picture folders, or a negated size in pixels. Absolute and resource
    /// paths come back unchanged. When nothing is found: empty if @p canReturnNull, else the
    /// "unknown" icon's path (empty too when there is none). An invalid group gives empty.
    QString iconPath(const QString &name, int group_or_size, bool canReturnNull, qreal scale) const;
    /// The same at scale 1.0.
    QString iconPath(const QString &name, int group_or_size, bool canReturnNull = false) const;

    /// Whether @p name resolves to a file. A negative answer is trusted for
    /// zeficonloader_ms_between_checks milliseconds before it is looked up again.
    bool hasIcon(const QString &name) const;

    /// Paths of the icons of one size (a group or a negated size) and @p context, one per
    /// icon name, earlier themes first. An invalid group or User gives an empty list.
    QStringList queryIcons(int group_or_size, ZefIconLoader::Context context = Any) const;

    /// Paths of the icons of @p context, nearest sizes first, one per icon name.
    QStringList queryIconsByContext(int group_or_size, ZefIconLoader::Context context = Any) const;

    /// Paths of the icon files in the folder @p iconsDir, sorted by name; empty if it is missing.
    QStringList queryIconsByDir(const QString &iconsDir) const;

private:
    friend class ZefIconLoaderPrivate;
    const std::unique_ptr<ZefIconLoaderPrivate> d;
};

/// The current size of @p group of the process-wide loader.
ZEFICONTHEMES_EXPORT int IconSize(ZefIconLoader::Group group);

/// Milliseconds during which a remembered "not found" is trusted (initially 5000). Read at
/// every check, so a change takes effect at once; 0 looks every missing icon up again.
ZEFICONTHEMES_EXPORT extern int zeficonloader_ms_between_checks;

#endif
