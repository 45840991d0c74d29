// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Asks GTK 3 and the library for the same icon names on the same theme and prints where they
// differ: GTK through g_themed_icon_new_with_default_fallbacks and
// gtk_icon_theme_lookup_by_gicon, as its widgets ask, the library through
// ZefIconLoader::iconPath, both at the same size in pixels and the same layout direction.
//     zefgtkcompare [options] THEME
//     zefgtkcompare --symbolic-adwaita [options]
// Both read only DATA/icons (--data, default /usr/share): GTK through its search path, the
// library through XDG_DATA_DIRS, in a private home and configuration, so that neither sees the
// user's folders. --symbolic-adwaita lays out Adwaita without its legacy folders with
// scripts/symbolic-adwaita.sh in a temporary folder and compares on that.
//
// The two may pick different sizes of one icon, and GTK hands out its pre-rendered
// "*.symbolic.png" where the library hands out the SVG it was made from. So two answers agree
// when they name the same icon of the same theme: the same theme folder below DATA/icons and
// the same file name less its extension (".symbolic.png" counting as one), which keeps the
// form, full colour or "-symbolic", and the direction suffix. The same file is counted apart.
// A line is printed for every name where GTK answers from the themes and the library gives
// another icon or none ("differs"), where only the library answers ("zef-only"), and where
// GTK answers from outside the themes ("gtk-outside"); then a summary a list and size. Only
// "differs" is a difference for --fail-on-difference, which then ends with status 1;
// --verbose also prints the agreements in different files ("same-icon").
// Status 77: the theme, or Adwaita for --symbolic-adwaita, is not installed.
#include "zefgtkcomparenames.h"

#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtk/gtk.h>

namespace {

constexpr int kSkipped = 77;

enum class Verdict { SameFile, SameIcon, Differs, ZefOnly, GtkOutside, Neither };

// One answer, seen from the folder of themes both peers read.
struct Answer
{
    QString path;
    QString theme; // empty: outside the themes, or no answer
    QString icon;

    bool found() const { return !path.isEmpty(); }
};

Answer answerFor(const QString &path, const QString &root)
{
    Answer answer {path, QString(), QString()};
    if (!path.startsWith(root))
        return answer;
    const QString relative = path.mid(root.size());
    answer.theme = relative.section(QLatin1Char('/'), 0, 0);
    QString file = relative.section(QLatin1Char('/'), -1);
    for (const char *extension : {".symbolic.png", ".png", ".svgz", ".svg", ".xpm"}) {
        if (file.endsWith(QLatin1String(extension))) {
            file.chop(int(qstrlen(extension)));
            break;
        }
    }
    answer.icon = file;
    return answer;
}

Verdict verdictOf(const Answer &gtk, const Answer &zef)
{
    if (!gtk.found())
        return zef.found() ? Verdict::ZefOnly : Verdict::Neither;
    if (gtk.theme.isEmpty())
        return Verdict::GtkOutside;
    if (gtk.path == zef.path)
        return Verdict::SameFile;
    if (!zef.theme.isEmpty() && gtk.theme == zef.theme && gtk.icon == zef.icon)
        return Verdict::SameIcon;
    return Verdict::Differs;
}

const char *wordOf(Verdict verdict, bool verbose)
{
    switch (verdict) {
    case Verdict::SameIcon:
        return verbose ? "same-icon" : nullptr;
    case Verdict::Differs:
        return "differs";
    case Verdict::ZefOnly:
        return "zef-only";
    case Verdict::GtkOutside:
        return "gtk-outside";
    default:
        return nullptr;
    }
}

class Peers
{
public:
    Peers(const QString &iconsFolder, const QString &theme, Qt::LayoutDirection direction)
        : mRoot(iconsFolder + QLatin1Char('/'))
        , mFlags(direction == Qt::RightToLeft ? GTK_ICON_LOOKUP_DIR_RTL : GTK_ICON_LOOKUP_DIR_LTR)
    {
        const QByteArray folder = QFile::encodeName(iconsFolder);
        const gchar *path[] = {folder.constData()};
        mGtk = gtk_icon_theme_new();
        gtk_icon_theme_set_search_path(mGtk, path, 1);
        gtk_icon_theme_set_custom_theme(mGtk, theme.toUtf8().constData());
    }
    ~Peers() { g_object_unref(mGtk); }
    Q_DISABLE_COPY(Peers)

    const ZefIconLoader &loader() const { return mLoader; }
    QString root() const { return mRoot; }

    Answer gtk(const QString &name, int size) const
    {
        GIcon *icon = g_themed_icon_new_with_default_fallbacks(name.toUtf8().constData());
        GtkIconInfo *info = gtk_icon_theme_lookup_by_gicon(mGtk, icon, size, mFlags);
        QString path;
        if (info) {
            // Built-in icons of GTK's own resources have no file.
            if (const gchar *file = gtk_icon_info_get_filename(info))
                path = QFile::decodeName(file);
            else
                path = QStringLiteral("(built in)");
            g_object_unref(info);
        }
        g_object_unref(icon);
        return answerFor(path, mRoot);
    }

    Answer zef(const QString &name, int size) const
    {
        return answerFor(mLoader.iconPath(name, -size, true), mRoot);
    }

private:
    QString mRoot;
    GtkIconLookupFlags mFlags;
    GtkIconTheme *mGtk = nullptr;
    ZefIconLoader mLoader;
};

struct Tally
{
    int names = 0;
    int gtkFromThemes = 0;
    int zefFound = 0;
    int counts[int(Verdict::Neither) + 1] = {};

    int of(Verdict verdict) const { return counts[int(verdict)]; }
};

class Report
{
public:
    Report(const QString &root, bool verbose)
        : mRoot(root)
        , mVerbose(verbose)
    { }

    void add(Tally &tally, const QString &list, int size, const QString &name, const Answer &gtk,
        const Answer &zef)
    {
        const Verdict verdict = verdictOf(gtk, zef);
        ++tally.names;
        ++tally.counts[int(verdict)];
        tally.gtkFromThemes += gtk.found() && !gtk.theme.isEmpty();
        tally.zefFound += zef.found();
        if (const char *word = wordOf(verdict, mVerbose)) {
            mOut << word << "  " << list << "  " << size << "  " << name << "  gtk " << shown(gtk)
                 << "  zef " << shown(zef) << '\n';
        }
        mDiffering += verdict == Verdict::Differs;
    }

    void summarise(const Tally &tally, const QString &list, int size)
    {
        mOut << "summary  " << list << "  " << size << "  " << tally.names << " names: GTK "
             << tally.gtkFromThemes << " from the themes, the library " << tally.zefFound
             << "; agree " << tally.of(Verdict::SameFile) + tally.of(Verdict::SameIcon) << " ("
             << tally.of(Verdict::SameFile) << " the same file), differ "
             << tally.of(Verdict::Differs) << ", only the library " << tally.of(Verdict::ZefOnly)
             << ", GTK from outside the themes " << tally.of(Verdict::GtkOutside) << ", neither "
             << tally.of(Verdict::Neither) << '\n';
        mOut.flush();
    }

    int differing() const { return mDiffering; }

private:
    QString shown(const Answer &answer) const
    {
        if (!answer.found())
            return QStringLiteral("(none)");
        return answer.path.startsWith(mRoot) ? answer.path.mid(mRoot.size()) : answer.path;
    }

    QString mRoot;
    bool mVerbose;
    QTextStream mOut {stdout};
    int mDiffering = 0;
};

// The peers see DATA alone, and nothing of the user's: a private home, configuration and
// cache, with the library's theme named in this program's own settings.
bool isolate(const QTemporaryDir &home, const QString &data, const QString &theme)
{
    const QString root = home.path();
    for (const char *sub : {"data", "config", "cache", "etc-xdg"})
        QDir(root).mkpath(QLatin1String(sub));
    qputenv("HOME", QFile::encodeName(root));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QLatin1String("/data")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QLatin1String("/config")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root + QLatin1String("/etc-xdg")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QLatin1String("/cache")));
    QFile settings(root + QLatin1String("/config/") + QCoreApplication::applicationName()
        + QLatin1String("rc"));
    return settings.open(QIODevice::WriteOnly)
        && settings.write("[Icons]\nTheme=" + theme.toUtf8() + '\n') > 0;
}

// Before the application: Qt warns at its start about a runtime folder that is missing.
void isolateRuntime(const QTemporaryDir &home)
{
    const QString runtime = home.path() + QLatin1String("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(
        runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

// Lays the symbolic-only Adwaita out below @p home; empty when Adwaita is not installed.
QString symbolicAdwaita(const QTemporaryDir &home)
{
    const QString data = home.path() + QLatin1String("/symbolic-adwaita");
    QProcess builder;
    builder.setProcessChannelMode(QProcess::ForwardedChannels);
    builder.start(QStringLiteral(ZEF_SYMBOLIC_ADWAITA), {data});
    if (!builder.waitForFinished(60000) || builder.exitStatus() != QProcess::NormalExit
        || builder.exitCode() != 0)
        return QString();
    return data;
}

QVector<int> sizesFrom(const QString &text)
{
    QVector<int> sizes;
    for (const QString &word : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int size = word.toInt();
        if (size > 0)
            sizes.append(size);
    }
    return sizes;
}

QStringList namesFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList names;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('#')))
            names.append(name);
    }
    return names;
}

QVector<QPair<QString, QStringList>> chosenLists(const QStringList &wanted, const QString &file)
{
    QVector<QPair<QString, QStringList>> lists;
    for (const ZefGtkCompare::NameList *list : ZefGtkCompare::kLists) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(list->name)))
            continue;
        QStringList names;
        for (const char *name : list->names)
            names.append(QLatin1String(name));
        lists.append({QLatin1String(list->name), names});
    }
    if (!file.isEmpty())
        lists.append({QFileInfo(file).fileName(), namesFromFile(file)});
    return lists;
}

} // namespace

int main(int argc, char **argv)
{
    // No display is needed, and none may change Qt's theme, fallbacks or folders.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    const QTemporaryDir home;
    isolateRuntime(home);
    QGuiApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zefgtkcompare"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reports where GTK 3 and the library resolve icon names differently."));
    parser.addHelpOption();
    const QCommandLineOption dataOption(QStringLiteral("data"),
        QStringLiteral("The data folder whose icons/ both read (default /usr/share)."),
        QStringLiteral("folder"), QStringLiteral("/usr/share"));
    const QCommandLineOption adwaitaOption(QStringLiteral("symbolic-adwaita"),
        QStringLiteral("Compare on Adwaita without its legacy folders, laid out for this run."));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
        QStringLiteral("Sizes in pixels, separated by commas (default 16,22,32,48)."),
        QStringLiteral("sizes"), QStringLiteral("16,22,32,48"));
    const QCommandLineOption rtlOption(
        QStringLiteral("rtl"), QStringLiteral("Look up for a right-to-left application."));
    const QCommandLineOption listOption(QStringLiteral("list"),
        QStringLiteral("Built-in lists to ask: actions, status, symbolic, places (default all)."),
        QStringLiteral("lists"));
    const QCommandLineOption namesOption(QStringLiteral("names"),
        QStringLiteral("Also ask the names of this file, one a line."), QStringLiteral("file"));
    const QCommandLineOption failOption(QStringLiteral("fail-on-difference"),
        QStringLiteral("End with status 1 when GTK resolves a name from the themes and the "
                       "library gives another icon."));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"),
        QStringLiteral("Also print the names on which both agree in different files."));
    parser.addOptions({dataOption, adwaitaOption, sizeOption, rtlOption, listOption, namesOption,
        failOption, verboseOption});
    parser.addPositionalArgument(QStringLiteral("theme"),
        QStringLiteral("The theme to compare on (Adwaita with --symbolic-adwaita)."));
    parser.process(app);

    const bool adwaita = parser.isSet(adwaitaOption);
    const QString theme
        = parser.positionalArguments().value(0, adwaita ? QStringLiteral("Adwaita") : QString());
    const QVector<int> sizes = sizesFrom(parser.value(sizeOption));
    if (theme.isEmpty() || sizes.isEmpty())
        parser.showHelp(2);
    const QString namesFile = parser.value(namesOption);
    if (!namesFile.isEmpty() && !QFileInfo(namesFile).isReadable()) {
        QTextStream(stderr) << "Cannot read the names of " << namesFile << '\n';
        return 2;
    }

    QString data = parser.value(dataOption);
    if (adwaita && (data = symbolicAdwaita(home)).isEmpty())
        return kSkipped;
    data = QDir::cleanPath(QDir::current().absoluteFilePath(data));
    const QString icons = data + QLatin1String("/icons");
    if (!QFileInfo::exists(icons + QLatin1Char('/') + theme + QLatin1String("/index.theme"))) {
        QTextStream(stderr) << "The theme " << theme << " is not installed in " << icons << '\n';
        return kSkipped;
    }
    if (!isolate(home, data, theme)) {
        QTextStream(stderr) << "Cannot write settings below " << home.path() << '\n';
        return 2;
    }
    const Qt::LayoutDirection direction
        = parser.isSet(rtlOption) ? Qt::RightToLeft : Qt::LeftToRight;
    app.setLayoutDirection(direction);

    const Peers peers(icons, theme, direction);
    if (!peers.loader().theme() || peers.loader().theme()->internalName() != theme) {
        QTextStream(stderr) << "The library did not take the theme " << theme << " from " << icons
                            << '\n';
        return 2;
    }
    QTextStream(stdout) << "# GTK " << gtk_get_major_version() << '.' << gtk_get_minor_version()
                        << '.' << gtk_get_micro_version() << " and the library on " << theme
                        << " in " << icons << ", "
                        << (direction == Qt::RightToLeft ? "right to left" : "left to right")
                        << "; the theme inherits "
                        << peers.loader().theme()->inherits().join(QLatin1Char(',')) << '\n';

    Report report(peers.root(), parser.isSet(verboseOption));
    const QStringList wanted = parser.value(listOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const auto &list : chosenLists(wanted, namesFile)) {
        for (const int size : sizes) {
            Tally tally;
            for (const QString &name : list.second)
                report.add(
                    tally, list.first, size, name, peers.gtk(name, size), peers.zef(name, size));
            report.summarise(tally, list.first, size);
        }
    }
    QTextStream(stdout) << "total  " << report.differing() << " differences\n";
    return parser.isSet(failOption) && report.differing() > 0 ? 1 : 0;
}
