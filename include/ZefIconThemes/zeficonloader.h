// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFICONLOADER_H
#define ZEFICONLOADER_H

/// @file
/// ZefIconLoader, the legacy functions DesktopIcon() to UserIconSet() and IconSize(),
/// and zeficonloader_ms_between_checks.

#include "zeficonthemes_export.h"
#include "zefpixmapsequence.h"

#include <QIcon>
#include <QObject>
#include <QPalette>
#include <QPixmap>
#include <QStringList>

#include <memory>
#include <optional>

class QMovie;
class ZefIconColors;
class ZefIconEffect;
class ZefIconLoaderPrivate;
class ZefIconTheme;

/// Finds icons by name in the installed icon themes and hands them out.
///
/// A loader walks a chain of themes: the current theme, its parents, Qt's fallback theme,
/// "hicolor", then the themes of application folders added with addAppDir(). Use global()
/// for the process-wide loader.
///
/// Every function of a loader, the process-wide one included, may be called from several
/// threads at once and gives the answer it gives on one thread: each call holds the loader's
/// recursive lock for its whole run, rebuilds (reconfigure(), newIconLoader(), a change
/// notice, addAppDir(), the palette setters) too, so a call sees the loader wholly before or
/// wholly after another. Paths, queries and hasIcon() work from any thread. Pixmaps are made
/// off the application's thread only while a QGuiApplication exists whose platform draws
/// pixmaps in any thread; elsewhere the pixmap functions called from another thread give a
/// null pixmap (drawOverlays() leaves its pixmap as it is), with one warning for the process.
/// Signals are emitted while the lock is held: a slot may use the loader, but must not wait
/// for another thread that uses it. The objects that theme() and iconEffect() hand out are
/// not guarded; use them while no other thread rebuilds or draws with the loader. The
/// QObject itself (its parent, its signals' connections, its deletion) belongs to the thread
/// it lives in, as any QObject does.
class ZEFICONTHEMES_EXPORT ZefIconLoader : public QObject
{
    Q_OBJECT

public:
    // The enums have int as their fixed type, so that any int cast to one, such as Group(99),
    // is a value that the range checks of the functions taking it can see and refuse.
    /// The kind of icons a theme directory holds ("Context" of an index file).
    enum Context : int {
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
    enum Type : int {
        Fixed,
        Scalable,
        Threshold,
    };
    Q_ENUM(Type)

    /// How strictly a theme lookup matches the requested size.
    enum MatchType : int {
        MatchExact,
        MatchBest,
    };
    Q_ENUM(MatchType)

    /// The use an icon is for; each theme group has its own current size.
    enum Group : int {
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
    enum StdSizes : int {
        SizeSmall = 16,
        SizeSmallMedium = 22,
        SizeMedium = 32,
        SizeLarge = 48,
        SizeHuge = 64,
        SizeEnormous = 128,
    };
    Q_ENUM(StdSizes)

    /// The visual state an icon is drawn for.
    enum States : int {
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

    /// The finished pixmap of @p name for @p group (User: the application's pictures; NoGroup:
    /// no effect) at @p size logical pixels (0 by 0: the group's size) and device @p scale, in
    /// @p state, with up to four emblems @p overlays painted in its corners. Stylable SVGs take
    /// @p colors, else the custom palette's colours, else the application palette's. A name
    /// starting with "favicons/" is a web-site icon of the user's cache folder.
    /// When nothing is found: a null pixmap if @p canReturnNull, else the "unknown" icon at the
    /// requested size. @p path_store, when given, receives the file used, or an empty text for
    /// a missing icon. A negative size or an empty name give a null pixmap and leave
    /// @p path_store alone. A pixmap from the caches carries @p scale as its device-pixel
    /// ratio, a freshly rendered one 1.
    QPixmap loadScaledIcon(const QString &name, ZefIconLoader::Group group, qreal scale,
        const QSize &size, int state, const QStringList &overlays, QString *path_store,
        bool canReturnNull, const std::optional<ZefIconColors> &colors) const;
    /// The same with the custom palette's or the application palette's colours.
    QPixmap loadScaledIcon(const QString &name, ZefIconLoader::Group group, qreal scale,
        const QSize &size, int state = ZefIconLoader::DefaultState,
        const QStringList &overlays = QStringList(), QString *path_store = nullptr,
        bool canReturnNull = false) const;
    /// The same for a square of @p size logical pixels.
    QPixmap loadScaledIcon(const QString &name, ZefIconLoader::Group group, qreal scale, int size,
        int state = ZefIconLoader::DefaultState, const QStringList &overlays = QStringList(),
        QString *path_store = nullptr, bool canReturnNull = false) const;
    /// loadScaledIcon() at scale 1 for a square of @p size pixels (0: the group's size).
    QPixmap loadIcon(const QString &name, ZefIconLoader::Group group, int size = 0,
        int state = ZefIconLoader::DefaultState, const QStringList &overlays = QStringList(),
        QString *path_store = nullptr, bool canReturnNull = false) const;

    /// The icon of the MIME type @p iconName ("text/plain" or "text-plain"), falling back to
    /// the desktop's default themes and then to "application-octet-stream"; never null.
    QPixmap loadMimeTypeIcon(const QString &iconName, ZefIconLoader::Group group, int size = 0,
        int state = ZefIconLoader::DefaultState, const QStringList &overlays = QStringList(),
        QString *path_store = nullptr) const;

    /// Paints the emblems @p overlays into the corners of @p pixmap: bottom right, bottom left,
    /// top left, top right. An empty name keeps its corner free; emblems that do not exist
    /// are skipped. At most four are drawn.
    void drawOverlays(const QStringList &overlays, QPixmap &pixmap, ZefIconLoader::Group group,
        int state = ZefIconLoader::DefaultState) const;

    /// An icon with the active, disabled and normal pixmaps of @p name.
    QIcon loadIconSet(
        const QString &name, ZefIconLoader::Group group, int size = 0, bool canReturnNull = false);

    /// The "unknown" icon of the process-wide loader at the Small size, kept in QPixmapCache.
    /// Without such an icon: an uninitialised 32 by 32 pixmap, looked up again next time.
    static QPixmap unknown();

    /// Recolours stylable icons with the colours of @p palette from now on.
    void setCustomPalette(const QPalette &palette);
    /// The custom palette while one is set, else a default QPalette.
    QPalette customPalette() const;
    /// Goes back to the application palette's colours.
    void resetPalette();
    /// Whether a custom palette is in effect.
    bool hasCustomPalette() const;

    /// The animation @p iconName as one image of square frames of @p size pixels, from the file
    /// found at that size. A missing name gives the sequence of the "unknown" icon; the
    /// sequence is invalid when the file does not divide into such frames.
    ZefPixmapSequence loadPixmapSequence(const QString &iconName, int size) const;
    /// The frame files of the animation @p name, sorted: the files of the folder that holds
    /// "<name>/0001" with an image extension, for @p group at @p size (0: the group's size),
    /// whose names start with four digits other than 0000. Empty when there is no such folder.
    /// An invalid group, User included, and NoGroup without a size are read as Desktop.
    QStringList loadAnimated(const QString &name, ZefIconLoader::Group group, int size = 0) const;
    /// The movie file "<name>.mng" for @p group at @p size (0: the group's size): an exact size
    /// in any theme of the chain first, else the nearest; for User, the application's picture
    /// folders. Empty when there is none. An invalid group, and NoGroup without a size, are
    /// read as Desktop.
    QString moviePath(const QString &name, ZefIconLoader::Group group, int size = 0) const;
    /// A new movie of moviePath(), owned by @p parent, or by the caller when @p parent is null.
    /// Null when there is no movie file, when it is not a movie Qt can play, and when a still
    /// icon of @p name lies in another folder than the movie.
    QMovie *loadMovie(const QString &name, ZefIconLoader::Group group, int size = 0,
        QObject *parent = nullptr) const;

Q_SIGNALS:
    /// Emitted after a change notification has rebuilt this loader from the settings.
    void iconLoaderSettingsChanged();
    /// Emitted after a change notification for @p group has been applied, right after
    /// iconLoaderSettingsChanged(). The group is passed on unchecked; every group was rebuilt.
    void iconChanged(int group);

public Q_SLOTS:
    /// Rebuilds this loader from the current settings as reconfigure() does, with the name
    /// given at construction and no extra search paths, then emits iconLoaderSettingsChanged().
    /// For the process-wide loader the theme registry forgets its cached answers first.
    void newIconLoader();

    /// Tells every process on the session bus, this one included, that the icon settings of
    /// @p group changed; their loaders rebuild when the signal arrives, not during this call.
    /// Without a session bus nothing happens but one warning.
    static void emitChange(ZefIconLoader::Group group);

private:
    friend class ZefIconLoaderPrivate;
    Q_PRIVATE_SLOT(d, void _k_refreshIcons(int))
    const std::unique_ptr<ZefIconLoaderPrivate> d;
};

/// The current size of @p group of the process-wide loader.
ZEFICONTHEMES_EXPORT int IconSize(ZefIconLoader::Group group);

/// loadIcon() of the process-wide loader in the Desktop group; never null.
ZEFICONTHEMES_EXPORT QPixmap DesktopIcon(const QString &name, int force_size = 0,
    int state = ZefIconLoader::DefaultState, const QStringList &overlays = QStringList());
/// loadIcon() of the process-wide loader in the Toolbar group; never null.
ZEFICONTHEMES_EXPORT QPixmap BarIcon(const QString &name, int force_size = 0,
    int state = ZefIconLoader::DefaultState, const QStringList &overlays = QStringList());
/// loadIcon() of the process-wide loader in the Small group; never null.
ZEFICONTHEMES_EXPORT QPixmap SmallIcon(const QString &name, int force_size = 0,
    int state = ZefIconLoader::DefaultState, const QStringList &overlays = QStringList());
/// loadIcon() of the process-wide loader in the MainToolbar group; never null.
ZEFICONTHEMES_EXPORT QPixmap MainBarIcon(const QString &name, int force_size = 0,
    int state = ZefIconLoader::DefaultState, const QStringList &overlays = QStringList());
/// loadIcon() of the process-wide loader from the application's pictures; never null.
ZEFICONTHEMES_EXPORT QPixmap UserIcon(const QString &name, int state = ZefIconLoader::DefaultState,
    const QStringList &overlays = QStringList());

/// loadIconSet() of the process-wide loader in the Desktop group.
ZEFICONTHEMES_EXPORT QIcon DesktopIconSet(const QString &name, int force_size = 0);
/// loadIconSet() of the process-wide loader in the Toolbar group.
ZEFICONTHEMES_EXPORT QIcon BarIconSet(const QString &name, int force_size = 0);
/// loadIconSet() of the process-wide loader in the Small group.
ZEFICONTHEMES_EXPORT QIcon SmallIconSet(const QString &name, int force_size = 0);
/// loadIconSet() of the process-wide loader in the MainToolbar group.
ZEFICONTHEMES_EXPORT QIcon MainBarIconSet(const QString &name, int force_size = 0);
/// loadIconSet() of the process-wide loader from the application's pictures.
ZEFICONTHEMES_EXPORT QIcon UserIconSet(const QString &name);

/// Milliseconds during which a remembered "not found" is trusted (initially 5000). Read at
/// every check, so a change takes effect at once; 0 looks every missing icon up again.
ZEFICONTHEMES_EXPORT extern int zeficonloader_ms_between_checks;

#endif
