// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include <zefconfig.h>
#include <zeficontheme.h>

#include <QDirIterator>

namespace {

// Checks ZefIconTheme against an installed Papirus theme, taking most expected values from the
// disk instead of a fixed list. sectionsOnDisk() parses index.theme with the config classes, the
// file helpers list the section folders, and the tests compare both with what a theme object
// returns. The tests share nothing but this path and build their own theme objects, so their order
// does not matter. The trailing slash is needed: folder names are appended directly, and dir() is
// compared with the whole string.
const QString sPapirus = QStringLiteral("/usr/share/icons/Papirus/");

struct Section
{
    // Serves both as the group name in the index and as the path below sPapirus.
    QString folder;
    int size;
    int scale;
};

// The sections of Papirus' index that a theme can use, read independently of ZefIconTheme.
QVector<Section> sectionsOnDisk()
{
    const ZefSharedConfigPtr index = ZefSharedConfig::openConfig(
        sPapirus + QLatin1String("index.theme"), ZefConfig::SimpleConfig);
    const ZefConfigGroup main(index, QStringLiteral("Icon Theme"));
    QVector<Section> sections;
    // Names are not deduplicated, so a section listed twice would be counted twice in
    // everyDirectoryIsBuilt().
    const QStringList names = main.readEntry("Directories", QStringList())
        + main.readEntry("ScaledDirectories", QStringList());
    for (const QString &name : names) {
        const ZefConfigGroup group(index, name);
        const int size = group.readEntry("Size", 0);
        // A missing Size reads as 0 and drops the section, as does a folder absent from the disk.
        if (size > 0 && QFileInfo(sPapirus + name).isDir())
            sections.append({name, size, group.readEntry("Scale", 1)});
    }
    return sections;
}

QStringList iconFiles(const QString &folder)
{
    return QDir(sPapirus + folder)
        .entryList({"*.png", "*.svg", "*.svgz", "*.xpm"}, QDir::Files, QDir::Unsorted);
}

QString firstIconFile(const QString &folder)
{
    // Stops at the first match in whatever order the file system gives, so callers may not expect
    // a particular icon.
    QDirIterator it(sPapirus + folder, {"*.png", "*.svg", "*.svgz", "*.xpm"}, QDir::Files);
    return it.hasNext() ? QFileInfo(it.next()).fileName() : QString();
}

} // namespace

class ZefIconThemePapirusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so a machine without Papirus reports no
        // failures.
        if (!QFileInfo::exists(sPapirus + QLatin1String("index.theme")))
            QSKIP("Papirus is not installed (scripts/install-deps.sh installs it)");
    }

    void everyDirectoryIsBuilt()
    {
        const QVector<Section> sections = sectionsOnDisk();
        // Guards against an index that could not be read, where the final comparison would pass as
        // 0 == 0.
        QVERIFY2(sections.size() > 100, qPrintable(QString::number(sections.size())));
        int files = 0;
        for (const Section &section : sections)
            files += iconFiles(section.folder).size();

        const ZefIconTheme theme(QStringLiteral("Papirus"));
        QVERIFY(theme.isValid());
        QCOMPARE(theme.dir(), sPapirus);
        QCOMPARE(theme.name(), QStringLiteral("Papirus"));
        QVERIFY(theme.followsColorScheme());
        QCOMPARE(theme.defaultSize(ZefIconLoader::Desktop), 48);
        // Every file of every section, each once: no directory missing, none built twice.
        QCOMPARE(theme.queryIconsByContext(16).size(), files);
    }

    void lookupsAgreeWithDisk()
    {
        const ZefIconTheme theme(QStringLiteral("Papirus"));
        for (const Section &section : sectionsOnDisk()) {
            const QString first = firstIconFile(section.folder);
            if (first.isEmpty())
                continue;
            const QString path
                = theme.iconPath(first, section.size, ZefIconLoader::MatchExact, section.scale);
            QVERIFY2(!path.isEmpty(), qPrintable(section.folder + QLatin1Char('/') + first));
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
            // Just the file name is compared, because another section of the same size and scale
            // may hold the same icon and come first.
            QVERIFY2(path.endsWith(QLatin1Char('/') + first), qPrintable(path));
        }
    }

    void missesFindNothing()
    {
        const ZefIconTheme theme(QStringLiteral("Papirus"));
        // Many sections share a size and scale; one lookup per pair covers them.
        QSet<QPair<int, int>> asked;
        for (const Section &section : sectionsOnDisk()) {
            if (asked.contains({section.size, section.scale}))
                continue;
            asked.insert({section.size, section.scale});
            // MatchBest accepts a file of a far size too, so an empty result means the name was
            // found nowhere.
            const QString absent = theme.iconPathByName(QStringLiteral("zef-no-such-icon"),
                section.size, ZefIconLoader::MatchBest, section.scale);
            QVERIFY2(absent.isEmpty(), qPrintable(absent));
        }
    }

    void sizesServed_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("folder");
        QTest::newRow("16") << 16 << "16x16/places/";
        QTest::newRow("48") << 48 << "48x48/places/";
        QTest::newRow("64") << 64 << "64x64/places/";
    }

    void sizesServed()
    {
        QFETCH(int, size);
        QFETCH(QString, folder);
        // Skips just the current row; the other sizes still run.
        if (!QFileInfo::exists(sPapirus + folder + QLatin1String("folder.svg")))
            QSKIP("This Papirus version has no such folder icon");
        const ZefIconTheme theme(QStringLiteral("Papirus"));
        QCOMPARE(theme.iconPathByName(QStringLiteral("folder"), size, ZefIconLoader::MatchExact),
            sPapirus + folder + QLatin1String("folder.svg"));
    }
};

ZEF_TEST_MAIN_WITH_DATA(ZefIconThemePapirusTest, QCoreApplication, QByteArray("/usr/share"))

#include "zeficonthemepapirustest.moc"
