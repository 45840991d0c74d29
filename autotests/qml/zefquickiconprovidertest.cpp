// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefforcedtheme.h"
#include "zeftestenvironment.h"
#include "zeftesticons.h"
#include "zefthemebuilder.h"

#include <zeficoneffect.h>
#include <zeficonloader.h>
#include <zefquickiconprovider.h>

#include <QGuiApplication>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickView>

#include <sys/stat.h>

namespace {

// Not saturated, so that the active state's gamma shows.
const QColor kIconColor(200, 100, 50);

// The size folder in @p relative has to be one that writeFixtureTheme() declares, or the file is
// outside the theme's index.
QString themeFile(const QString &relative)
{
    return ZefTestEnvironment::instance()->dataHome() + QLatin1String("/icons/quick/") + relative;
}

// Qt's own lookup of the same theme gives the expected pixels; the process-wide loader draws
// the provider's and takes its Desktop size from here.
void writeFixtureTheme()
{
    // Both sizes have the same colour, so only size and effect can tell two results apart. A
    // failing QVERIFY leaves just this helper, not the test function that called it.
    QVERIFY(ZefThemeBuilder::user(QStringLiteral("quick"), QStringLiteral("Quick"))
                .defaultSizes({{"Desktop", 32}})
                .fixed(QStringLiteral("16x16/actions"), 16, QStringLiteral("Actions"))
                .fixed(QStringLiteral("32x32/actions"), 32, QStringLiteral("Actions"))
                .png(QStringLiteral("16x16/actions/edit-copy.png"), 16, kIconColor)
                .png(QStringLiteral("32x32/actions/edit-copy.png"), 32, kIconColor)
                .write());
}

/// What the provider should give: Qt's icon, with the state's effect when there is one.
QImage expectedImage(const QSize &size, int state)
{
    // This reads Qt's current theme name, so "quick" must be set whenever an expected image is
    // built.
    const QPixmap plain = QIcon::fromTheme(QStringLiteral("edit-copy")).pixmap(size);
    // A negative state means no effect at all. It differs from DefaultState, which still goes
    // through apply() below.
    if (state < 0)
        return zefArgb(plain);
    return zefArgb(
        ZefIconLoader::global()->iconEffect()->apply(plain, ZefIconLoader::Desktop, state));
}

/// The colour in the middle of @p image seen over white.
QColor overWhite(const QImage &image)
{
    // The scene is grabbed with its icons already blended into a white rectangle, so a translucent
    // pixel has to be blended the same way before comparing. A channel of 200 at alpha 128 becomes
    // about 227.
    QImage composed(image.size(), QImage::Format_ARGB32);
    composed.fill(Qt::white);
    QPainter painter(&composed);
    painter.drawImage(0, 0, image);
    painter.end();
    return composed.pixelColor(image.width() / 2, image.height() / 2);
}

// Image.Ready and Image.Error of QML's Image.status.
constexpr int kImageReady = 1;
// The tests read the status property as a plain int. 0 is Null and 2 is Loading, so comparing with
// 1 also fails while an image is still loading.
constexpr int kImageError = 3;

// One Image element per kind of URL, on white.
const char kScene[] = "import QtQuick 2.15\n"
                      "Rectangle {\n"
                      "  color: \"white\"; width: row.width; height: row.height\n"
                      "  Row {\n"
                      "    id: row\n"
                      "    Image { objectName: \"plain\"; source: \"image://icon/edit-copy\"; "
                      "sourceSize: \"16x16\" }\n"
                      "    Image { objectName: \"disabled\"; source: "
                      "\"image://icon/edit-copy/disabled\"; sourceSize: \"16x16\" }\n"
                      "    Image { objectName: \"active\"; source: "
                      "\"image://icon/edit-copy/active\"; sourceSize: \"16x16\" }\n"
                      "    Image { objectName: \"pressed\"; source: "
                      "\"image://icon/edit-copy/pressed\"; sourceSize: \"16x16\" }\n"
                      "    Image { objectName: \"desktop\"; source: \"image://icon/edit-copy\" }\n"
                      "    Image { objectName: \"missing\"; source: \"image://icon/zef-missing\"; "
                      "sourceSize: \"16x16\" }\n"
                      "  }\n"
                      "}\n";

// QPainter and the scene's renderer may round a blend differently, so each channel may be off by
// two: 200 matches 202 but not 203. Alpha is not compared.
bool closeTo(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2
        && qAbs(a.blue() - b.blue()) <= 2;
}

} // namespace

/// Counts the requests Qt Quick makes.
class CountingProvider : public ZefQuickIconProvider
{
public:
    // The count goes up before the base class answers, so a request that ends in a null pixmap
    // counts too.
    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        ++mRequests;
        return ZefQuickIconProvider::requestPixmap(id, size, requestedSize);
    }
    // Qt Quick's pixmap cache can serve an Image without asking the provider, so this is the
    // number of requests that got here, not of images shown. Compare it before and after a step
    // instead of expecting a fixed value.
    int mRequests = 0;
};

// Qt's icon theme name and the message handler are process-wide, so the cases share them. A case
// that changes one puts it back before its first check, because a failed check returns at once and
// would leave the change to later cases.
class ZefQuickIconProviderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        writeFixtureTheme();
        // The helper's QVERIFY cannot end this function, so its failure has to be picked up here
        // before the theme is used.
        if (QTest::currentTestFailed())
            return;
        ForcedTheme forced(QStringLiteral("quick"));
        // This is the Desktop default from the fixture. The rows and the QML image that give no
        // usable size rely on it.
        QCOMPARE(ZefIconLoader::global()->currentSize(ZefIconLoader::Desktop), 32);
        // This replaces Qt's whole list of search paths, so the expected pixels come from the
        // fixture and not from a theme installed in the usual places.
        QIcon::setThemeSearchPaths(
            {ZefTestEnvironment::instance()->dataHome() + QLatin1String("/icons")});
        QIcon::setThemeName(QStringLiteral("quick"));
        // If Qt could not find the icon, expectedImage() would start from a null pixmap and the
        // later failures would seem to be the provider's.
        QVERIFY(!QIcon::fromTheme(QStringLiteral("edit-copy")).isNull());
    }

    // "hint" is what the size argument holds on entry. "expected" is both the pixmap's size and
    // what that argument must hold afterwards. A "state" of -1 means the plain icon.
    void requestPixmap_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<bool>("withHint");
        QTest::addColumn<QSize>("hint");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<int>("state");
        // An Image without a sourceSize requests this same invalid size.
        const QSize none(-1, -1);
        QTest::newRow("requested size")
            << "edit-copy" << QSize(32, 32) << true << none << QSize(32, 32) << -1;
        QTest::newRow("disabled") << "edit-copy/disabled" << QSize(16, 16) << true << none
                                  << QSize(16, 16) << int(ZefIconLoader::DisabledState);
        QTest::newRow("active") << "edit-copy/active" << QSize(16, 16) << true << none
                                << QSize(16, 16) << int(ZefIconLoader::ActiveState);
        QTest::newRow("selected") << "edit-copy/selected" << QSize(16, 16) << true << none
                                  << QSize(16, 16) << int(ZefIconLoader::SelectedState);
        // An unknown word is still taken as a state part: the icon is found and gets the default
        // state's effect, where an id without a slash expects -1.
        QTest::newRow("word without meaning")
            << "edit-copy/pressed" << QSize(16, 16) << true << none << QSize(16, 16)
            << int(ZefIconLoader::DefaultState);
        QTest::newRow("state word is case-sensitive")
            << "edit-copy/Disabled" << QSize(16, 16) << true << none << QSize(16, 16)
            << int(ZefIconLoader::DefaultState);
        // With two slashes the middle word is not read as a state, yet the icon is still
        // edit-copy.
        QTest::newRow("three parts, no state")
            << "edit-copy/disabled/more" << QSize(16, 16) << true << none << QSize(16, 16) << -1;
        // The fixture has no 24-pixel file, so this row also compares an icon scaled to a size
        // between 16 and 32.
        QTest::newRow("size hint")
            << "edit-copy" << none << true << QSize(24, 24) << QSize(24, 24) << -1;
        // One negative side makes the whole hint unusable: the 24 is dropped, the Desktop size of
        // 32 is used, and 32x32 is written over the hint.
        QTest::newRow("invalid hint")
            << "edit-copy" << none << true << QSize(-1, 24) << QSize(32, 32) << -1;
        QTest::newRow("no size output")
            << "edit-copy" << none << false << none << QSize(32, 32) << -1;
    }

    void requestPixmap()
    {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        QFETCH(bool, withHint);
        QFETCH(QSize, hint);
        QFETCH(QSize, expected);
        QFETCH(int, state);
        ZefQuickIconProvider provider;
        QSize size = hint;
        const QPixmap pixmap = provider.requestPixmap(id, withHint ? &size : nullptr, requested);
        QCOMPARE(pixmap.size(), expected);
        if (withHint)
            QCOMPARE(size, expected);
        QCOMPARE(zefArgb(pixmap), expectedImage(expected, state));
        // These two effects must change the pixels. Otherwise a provider that ignored the state
        // would pass the comparison above.
        if (state == int(ZefIconLoader::DisabledState) || state == int(ZefIconLoader::ActiveState))
            QVERIFY(zefArgb(pixmap) != expectedImage(expected, -1));
    }

    // "last" names the count of states, not a state: it is a word without meaning.
    void lastIsNoState()
    {
        // A message handler is a plain function pointer, so the lambda cannot capture and the
        // counter has to be static.
        static int sWarnings = 0;
        sWarnings = 0;
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &) {
                if (type == QtWarningMsg)
                    ++sWarnings;
            });
        ZefQuickIconProvider provider;
        const QPixmap pixmap
            = provider.requestPixmap(QStringLiteral("edit-copy/last"), nullptr, QSize(16, 16));
        // The handler swallows every message, so it is taken out before the checks, which may
        // return early.
        qInstallMessageHandler(previous);
        QCOMPARE(sWarnings, 0);
        QCOMPARE(zefArgb(pixmap), expectedImage(QSize(16, 16), ZefIconLoader::DefaultState));
    }

    // A program whose Qt theme is another, or none, still shows the library's theme.
    void drawsTheLibrarysTheme()
    {
        ForcedTheme forced(QStringLiteral("quick"));
        QIcon::setThemeName(QStringLiteral("hicolor"));
        // The result is only stored here. A QVERIFY at this point could return with "hicolor"
        // still set.
        const bool qtFindsIt = !QIcon::fromTheme(QStringLiteral("edit-copy")).isNull();
        ZefQuickIconProvider provider;
        const QPixmap pixmap
            = provider.requestPixmap(QStringLiteral("edit-copy"), nullptr, QSize(16, 16));
        // Besides restoring the shared name, this has to come before expectedImage(), which looks
        // the icon up in Qt's theme.
        QIcon::setThemeName(QStringLiteral("quick"));
        QVERIFY(!qtFindsIt);
        QCOMPARE(zefArgb(pixmap), expectedImage(QSize(16, 16), -1));
    }

    // Reading a FIFO would wait for a writer for ever.
    void fifoNamedLikeAnIcon()
    {
        // The name ends in .png and lies in the folder for the requested size, so a lookup by file
        // name alone would pick it.
        const QString fifo = themeFile(QStringLiteral("16x16/actions/zef-fifo.png"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        ZefQuickIconProvider provider;
        const QPixmap pixmap
            = provider.requestPixmap(QStringLiteral("zef-fifo"), nullptr, QSize(16, 16));
        QFile::remove(fifo);
        // Null and a 16x16 picture are both accepted; what matters is that the call came back.
        QVERIFY(pixmap.isNull() || pixmap.size() == QSize(16, 16));
    }

    void nullPixmaps_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QString>("warning");
        QTest::newRow("missing icon") << "zef-missing" << QSize(16, 16) << QString();
        QTest::newRow("missing icon with state")
            << "zef-missing/disabled" << QSize(16, 16) << QString();
        // A zero size is a valid request, unlike (-1, -1), so it is not replaced by the Desktop
        // size.
        QTest::newRow("zero size passed on") << "edit-copy" << QSize(0, 0) << QString();
        QTest::newRow("empty id") << "" << QSize(16, 16) << QString();
        // 16384 x 16384 is 268,435,456 pixels. This is the one row that expects a warning.
        QTest::newRow("past the pixel budget")
            << "edit-copy" << QSize(16384, 16384) << QStringLiteral("^Not drawing icon");
    }

    void nullPixmaps()
    {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        QFETCH(QString, warning);
        // The expectation must be set before the request, and the test fails if the message never
        // comes, so rows without a warning have to skip it.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        ZefQuickIconProvider provider;
        // 7x7 matches no requested size in the rows, so any write to the argument on a failed
        // request shows up.
        QSize size(7, 7);
        QVERIFY(provider.requestPixmap(id, &size, requested).isNull());
        QCOMPARE(size, QSize(7, 7));
    }

    // After a change of the icon settings the scene's images are asked for again, with their
    // bindings in place.
    void imagesAskedAgainAfterARebuild()
    {
        QQuickWindow::setSceneGraphBackend(QStringLiteral("software"));
        QQuickView view;
        auto *provider = new CountingProvider;
        // The engine takes ownership of the provider, so the pointer is good only while the view
        // lives. It is registered before setSource(), since the images load while the scene is
        // created.
        view.engine()->addImageProvider(QStringLiteral("icon"), provider);
        const QString scene = ZefTestEnvironment::instance()->root() + QLatin1String("/bound.qml");
        QVERIFY(zefWriteFile(scene,
            "import QtQuick 2.15\nRectangle {\n  width: 32; height: 32\n"
            "  property string name: \"edit-copy\"\n"
            "  Image { objectName: \"bound\"; source: \"image://icon/\" + parent.name; "
            "sourceSize: \"16x16\" }\n}\n"));
        view.setSource(QUrl::fromLocalFile(scene));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *image = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("bound"));
        QVERIFY(image);
        QTRY_COMPARE(image->property("status").toInt(), kImageReady);
        const int requests = provider->mRequests;
        QVERIFY(requests > 0);

        ZefIconLoader::global()->newIconLoader();
        // A higher count shows that the image was really fetched again and not served from the
        // pixmap cache.
        QTRY_VERIFY(provider->mRequests > requests);
        QTRY_COMPARE(image->property("status").toInt(), kImageReady);
        // The refresh must not show in the source property: it still reads as the plain URL.
        QCOMPARE(image->property("source").toUrl(), QUrl(QStringLiteral("image://icon/edit-copy")));
        // The binding still follows its inputs.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("Failed to get image from provider: "
                                              "image://icon/zef-missing")));
        // Bindings are evaluated during this call, so the warning is announced before it and the
        // new source can be read straight after it.
        view.rootObject()->setProperty("name", QStringLiteral("zef-missing"));
        QCOMPARE(
            image->property("source").toUrl(), QUrl(QStringLiteral("image://icon/zef-missing")));
    }

    void imageElements()
    {
        // The offscreen platform has no OpenGL.
        QQuickWindow::setSceneGraphBackend(QStringLiteral("software"));
        QQuickView view;
        view.engine()->addImageProvider(QStringLiteral("icon"), new ZefQuickIconProvider);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("Failed to get image from provider: "
                                              "image://icon/zef-missing")));
        const QString scene = ZefTestEnvironment::instance()->root() + QLatin1String("/scene.qml");
        QVERIFY(zefWriteFile(scene, kScene));
        view.setSource(QUrl::fromLocalFile(scene));
        // The error list may be empty, and first() on an empty list is not allowed, hence the
        // check.
        QVERIFY2(view.status() == QQuickView::Ready,
            qPrintable(view.errors().isEmpty() ? QString() : view.errors().first().toString()));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The grab is finished later, from the event loop, so a spy created after this call still
        // catches ready().
        const QSharedPointer<QQuickItemGrabResult> grab = view.rootObject()->grabToImage();
        QVERIFY(grab);
        QSignalSpy ready(grab.data(), &QQuickItemGrabResult::ready);
        QVERIFY(ready.wait());
        const QImage grabbed = grab->image();

        struct Case
        {
            const char *name;
            QSize size;
            int state;
        };
        // "desktop" sets no sourceSize and so comes out at 32x32. "missing" has no pixels to
        // compare and is checked after the loop.
        const Case cases[]
            = {{"plain", {16, 16}, -1}, {"disabled", {16, 16}, ZefIconLoader::DisabledState},
                {"active", {16, 16}, ZefIconLoader::ActiveState},
                {"pressed", {16, 16}, ZefIconLoader::DefaultState}, {"desktop", {32, 32}, -1}};
        for (const Case &c : cases) {
            auto *image = view.rootObject()->findChild<QQuickItem *>(QLatin1String(c.name));
            QVERIFY2(image, c.name);
            QCOMPARE(image->property("status").toInt(), kImageReady);
            // The elements set no width or height, so they take the size of the pixmap they were
            // given.
            QCOMPARE(QSize(image->width(), image->height()), c.size);
            // The row puts the images side by side, so the middle has to be mapped. "desktop"
            // follows four 16-pixel images, starts at x 64 and is sampled at (80, 16).
            const QPointF middle
                = image->mapToScene(QPointF(image->width() / 2, image->height() / 2));
            const QColor seen = grabbed.pixelColor(middle.toPoint());
            const QColor expected = overWhite(expectedImage(c.size, c.state));
            QVERIFY2(closeTo(seen, expected),
                qPrintable(QStringLiteral("%1: %2, expected %3")
                               .arg(QLatin1String(c.name), seen.name(), expected.name())));
        }
        auto *missing = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("missing"));
        QVERIFY(missing);
        QCOMPARE(missing->property("status").toInt(), kImageError);
    }
};

ZEF_TEST_GUI_MAIN(ZefQuickIconProviderTest)

#include "zefquickiconprovidertest.moc"
