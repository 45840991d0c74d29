// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The QML module as an application imports it, from the build tree's qml/ folder. The QML
// tests beside this file reach the fixtures and the loader through the context property
// "fixture".
#include "zeftestenvironment.h"
#include "zeftesticons.h"
#include "zefthemebuilder.h"

#include <zeficoneffect.h>
#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QGuiApplication>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QtQuickTest>

#include <sys/stat.h>

namespace {

const QColor kOne(200, 100, 50);
const QColor kTwo(40, 160, 90);

QString iconsFolder() { return zefDataFile(QStringLiteral("icons")); }

/// A @p side square of one-pixel cells in @p a and @p b: blurred or shifted, it shows.
void writeChecker(const QString &path, int side, const QColor &a, const QColor &b)
{
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            image.setPixelColor(x, y, (x + y) % 2 ? a : b);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(image.save(path, "PNG"));
}

// "quickone" and "quicktwo" draw edit-copy in one colour each; only "quickone" follows the
// colour scheme and has the checker, once for scale 1 and once for scale 2.
void writeFixtureThemes()
{
    const QString one = iconsFolder() + QLatin1String("/quickone/");
    const QString two = iconsFolder() + QLatin1String("/quicktwo/");
    for (const bool first : {true, false}) {
        ZefThemeBuilder theme = first
            ? ZefThemeBuilder::user(QStringLiteral("quickone"), QStringLiteral("One"))
            : ZefThemeBuilder::user(QStringLiteral("quicktwo"), QStringLiteral("Two"));
        if (first)
            theme.followsColorScheme();
        // The scale-2 folder is listed among the others.
        QVERIFY(
            theme.defaultSizes({{"Desktop", 32}, {"Toolbar", 22}, {"Small", 16}})
                .fixed(QStringLiteral("16x16/actions"), 16, QStringLiteral("Actions"))
                .fixed(QStringLiteral("16x16@2/actions"), 16, QStringLiteral("Actions"))
                .scale(2, true)
                .fixed(QStringLiteral("22x22/actions"), 22, QStringLiteral("Actions"))
                .fixed(QStringLiteral("32x32/actions"), 32, QStringLiteral("Actions"))
                .scalable(QStringLiteral("scalable/actions"), 16, 8, 512, QStringLiteral("Actions"))
                .write());
    }
    for (int side : {16, 22, 32}) {
        const QString file = QStringLiteral("%1x%1/actions/edit-copy.png").arg(side);
        zefWriteSolidPng(one + file, side, kOne);
        zefWriteSolidPng(two + file, side, kTwo);
    }
    writeChecker(one + QLatin1String("16x16/actions/checker.png"), 16, Qt::black, Qt::white);
    writeChecker(one + QLatin1String("16x16@2/actions/checker.png"), 32, Qt::red, Qt::blue);
    QVERIFY(zefWriteFile(one + QLatin1String("scalable/actions/styled.svg"), kZefStylableSvg));
    zefWriteSolidPng(zefDataFile(QStringLiteral("pictures/picture.png")), 16, kTwo);
}

QImage overWhite(const QImage &image)
{
    QImage composed(image.size(), QImage::Format_ARGB32);
    composed.fill(Qt::white);
    QPainter painter(&composed);
    painter.drawImage(0, 0, image);
    return composed;
}

/// What @p item shows, in device pixels, over white.
QImage shown(QQuickItem *item)
{
    if (!item || !item->window())
        return QImage();
    const qreal ratio = item->window()->effectiveDevicePixelRatio();
    const QSharedPointer<QQuickItemGrabResult> grab
        = item->grabToImage(QSize(qRound(item->width() * ratio), qRound(item->height() * ratio)));
    if (!grab)
        return QImage();
    QSignalSpy ready(grab.data(), &QQuickItemGrabResult::ready);
    if (!ready.wait())
        return QImage();
    return overWhite(grab->image().convertToFormat(QImage::Format_ARGB32));
}

int sDraws = 0;
QtMessageHandler sPreviousHandler = nullptr;

// Counts the pictures the items ask for, which they announce at debug level, and keeps the
// rest of the library's debug output out of the log.
void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg && qstrcmp(context.category, "zef.iconthemes") == 0) {
        if (message.startsWith(QLatin1String("Icon draws")))
            ++sDraws;
        return;
    }
    sPreviousHandler(type, context, message);
}

} // namespace

ZefTestEnvironment *ZefTestEnvironment::instance()
{
    static ZefTestEnvironment sEnvironment;
    return &sEnvironment;
}

/// The fixtures, the loader and the pixels, for the QML tests.
class ZefQuickIconTestSetup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor one READ one CONSTANT)
    Q_PROPERTY(QColor two READ two CONSTANT)

public:
    ZefQuickIconTestSetup() { ZefTestEnvironment::instance(); }

    /// The colour of edit-copy in "quickone" and in "quicktwo".
    QColor one() const { return kOne; }
    QColor two() const { return kTwo; }

    /// Counts from now on the pictures the items ask the loader for. Qt Quick Test sets its
    /// own message handler once a test file starts, so the counting one goes in after it.
    Q_INVOKABLE void countDraws() const
    {
        const QtMessageHandler previous = qInstallMessageHandler(countingHandler);
        if (previous != countingHandler)
            sPreviousHandler = previous;
        QLoggingCategory::setFilterRules(QStringLiteral("zef.iconthemes.debug=true"));
        sDraws = 0;
    }

    /// How many pictures the items have asked for since countDraws().
    Q_INVOKABLE int draws() const { return sDraws; }

    /// The URL of @p relative below the test's data folder.
    Q_INVOKABLE QUrl dataUrl(const QString &relative) const
    {
        return QUrl::fromLocalFile(zefDataFile(relative));
    }

    /// The path of @p relative below the test's data folder.
    Q_INVOKABLE QString dataPath(const QString &relative) const { return zefDataFile(relative); }

    /// Writes @p contents to @p relative below the data folder.
    Q_INVOKABLE bool writeData(const QString &relative, const QString &contents) const
    {
        return zefWriteFile(zefDataFile(relative), contents.toUtf8());
    }

    Q_INVOKABLE bool makeFifo(const QString &relative) const
    {
        const QString path = zefDataFile(relative);
        QFile::remove(path);
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }

    /// Makes @p theme current and rebuilds the process-wide loader, as a change notice does.
    Q_INVOKABLE void switchTheme(const QString &theme) const
    {
        ZefIconTheme::forceThemeForTests(theme);
        ZefIconLoader::global()->newIconLoader();
    }

    /// Sets the application palette's @p role to @p color.
    Q_INVOKABLE void setPaletteColor(int role, const QColor &color) const
    {
        QPalette palette = QGuiApplication::palette();
        palette.setColor(QPalette::ColorRole(role), color);
        QGuiApplication::setPalette(palette);
    }

    Q_INVOKABLE QColor paletteColor(int role) const
    {
        return QGuiApplication::palette().color(QPalette::ColorRole(role));
    }

    /// The device-pixel ratio this run's windows should have: QT_SCALE_FACTOR, else 1.
    Q_INVOKABLE qreal scaleFactor() const
    {
        return qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
            : 1.0;
    }

    /// The device-pixel ratio of @p item's window.
    Q_INVOKABLE qreal ratio(QQuickItem *item) const
    {
        return item && item->window() ? item->window()->effectiveDevicePixelRatio() : 0.0;
    }

    /// The colour in the middle of what @p item shows.
    Q_INVOKABLE QColor centre(QQuickItem *item) const
    {
        const QImage image = shown(item);
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }

    /// Whether @p item shows the theme file @p relative pixel for pixel.
    Q_INVOKABLE bool showsExactly(QQuickItem *item, const QString &relative) const
    {
        const QImage file = QImage(iconsFolder() + QLatin1Char('/') + relative)
                                .convertToFormat(QImage::Format_ARGB32);
        return !file.isNull() && shown(item) == overWhite(file);
    }

    /// The colour in the middle of the picture file @p path ("/…" or ":/…").
    Q_INVOKABLE QColor fileCentre(const QString &path) const
    {
        const QImage image = overWhite(QImage(path).convertToFormat(QImage::Format_ARGB32));
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }

    /// The colour an opaque icon of @p color takes through the effect of @p group and @p state,
    /// over white.
    Q_INVOKABLE QColor withEffect(const QColor &color, int group, int state) const
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(color);
        const QImage applied = ZefIconLoader::global()->iconEffect()->apply(image, group, state);
        return overWhite(applied).pixelColor(1, 1);
    }

    /// Whether @p a and @p b differ by at most two in each channel.
    Q_INVOKABLE bool near(const QColor &a, const QColor &b) const
    {
        return a.isValid() && b.isValid() && qAbs(a.red() - b.red()) <= 2
            && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
    }

public Q_SLOTS:
    void applicationAvailable()
    {
        writeFixtureThemes();
        ZefIconTheme::forceThemeForTests(QStringLiteral("quickone"));
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), this);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(zefquickicontest, ZefQuickIconTestSetup)

#include "zefquickicontest.moc"
