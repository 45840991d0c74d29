// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"
#include "zeftesticons.h"
#include "zefthemebuilder.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>

#include <utime.h>

namespace {

// Each theme draws the same names in its own colour; hicolor answers what neither has.
const QColor kRed(220, 0, 0);
const QColor kBlue(0, 0, 220);
const QColor kGreen(0, 160, 0);

QString iconFile(const QString &theme, const QString &name)
{
    return zefDataFile(QStringLiteral("icons/%1/22x22/actions/%2.png").arg(theme, name));
}

void writeTheme(const QString &theme, const QColor &color)
{
    ZefThemeBuilder builder = ZefThemeBuilder::user(theme, theme);
    builder.fixed(QStringLiteral("22x22/actions"), 22, QStringLiteral("Actions"));
    for (const char *name : {"edit-copy", "edit-paste"})
        builder.png(QStringLiteral("22x22/actions/%1.png").arg(QLatin1String(name)), 22, color);
    QVERIFY(builder.write());
}

/// Moves the file's time on, as a rewrite a second later would.
bool touchLater(const QString &path, int seconds)
{
    const QFileInfo info(path);
    utimbuf times;
    times.actime = times.modtime = info.lastModified().toSecsSinceEpoch() + seconds;
    return ::utime(QFile::encodeName(path).constData(), &times) == 0;
}

const QStringList kNames {QStringLiteral("edit-copy"), QStringLiteral("edit-paste")};

const QString kRenderer = QStringLiteral(ZEF_ICON_RENDERER);
// The same renderer built against the other major version of Qt, when the build was told of it.
const QString kOtherQtRenderer = QStringLiteral(ZEF_OTHER_QT_ICON_RENDERER);

} // namespace

// Programs one after the other on one cache folder, each with its own settings: whatever one
// stored, the next must draw exactly what it would draw with an empty cache.
class ZefIconSharedCacheTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir mCache;

    /// The pictures one run of @p program draws with @p theme current, on the cache folder
    /// @p cacheHome; empty images when it fails.
    QList<QImage> run(
        const QString &theme, const QString &cacheHome, const QString &program = kRenderer)
    {
        QTemporaryDir config;
        QTemporaryDir out;
        zefWriteFile(config.path() + QLatin1String("/zefglobals"),
            "[Icons]\nTheme=" + theme.toUtf8() + '\n');
        QProcess renderer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
        renderer.setProcessEnvironment(environment);
        renderer.start(program, QStringList(out.path()) + kNames);
        QList<QImage> images;
        if (!renderer.waitForFinished(30000) || renderer.exitCode() != 0)
            return images;
        for (const QString &name : kNames)
            images << QImage(out.path() + QLatin1Char('/') + name + QLatin1String(".png"))
                          .convertToFormat(QImage::Format_ARGB32);
        return images;
    }

    /// Runs @p theme on the shared cache folder and compares with a run on an empty one.
    void verifyFresh(
        const QString &theme, const QColor &expected, const QString &program = kRenderer)
    {
        QTemporaryDir empty;
        const QList<QImage> shared = run(theme, mCache.path(), program);
        const QList<QImage> fresh = run(theme, empty.path(), program);
        QCOMPARE(shared.size(), kNames.size());
        QCOMPARE(shared, fresh);
        QCOMPARE(shared.first().pixelColor(11, 11), expected);
    }

private Q_SLOTS:
    void initTestCase()
    {
        writeTheme(QStringLiteral("zef-red"), kRed);
        writeTheme(QStringLiteral("zef-blue"), kBlue);
    }

    void themesInTurn()
    {
        verifyFresh(QStringLiteral("zef-red"), kRed);
        if (QTest::currentTestFailed())
            return;
        verifyFresh(QStringLiteral("zef-blue"), kBlue);
        if (QTest::currentTestFailed())
            return;
        verifyFresh(QStringLiteral("zef-red"), kRed);
    }

    // A theme upgraded while no program ran: same names, new pictures.
    void fileChangedBetweenPrograms()
    {
        verifyFresh(QStringLiteral("zef-red"), kRed);
        if (QTest::currentTestFailed())
            return;
        for (const QString &name : kNames) {
            zefWriteSolidPng(iconFile(QStringLiteral("zef-red"), name), 22, kGreen);
            QVERIFY(touchLater(iconFile(QStringLiteral("zef-red"), name), 2));
        }
        verifyFresh(QStringLiteral("zef-red"), kGreen);
    }

    void otherQtInTurn_data()
    {
        QTest::addColumn<bool>("otherFirst");
        QTest::newRow("other Qt first") << true;
        QTest::newRow("this Qt first") << false;
    }

    // A Qt 5 and a Qt 6 program of one desktop on one cache: neither may take for its own what
    // the other stored.
    void otherQtInTurn()
    {
        QFETCH(bool, otherFirst);
        if (kOtherQtRenderer.isEmpty())
            QSKIP("Built without ZEF_OTHER_QT_ICON_RENDERER");
        const QString theme = QStringLiteral("zef-blue");
        const QStringList order = otherFirst ? QStringList {kOtherQtRenderer, kRenderer}
                                             : QStringList {kRenderer, kOtherQtRenderer};
        for (const QString &program : order) {
            verifyFresh(theme, kBlue, program);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

ZEF_TEST_GUI_MAIN(ZefIconSharedCacheTest)

#include "zeficonsharedcachetest.moc"
