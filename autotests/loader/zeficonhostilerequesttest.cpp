// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Requests made to hurt, as a streamed icon or a broken caller can make them: names no file
// can have, lists of emblems nobody draws, ratios that are no numbers, sizes of gigapixels.
// Each gets a neutral answer at once; benchmarks/hostile-themes.sh measures what they cost.
#include "zefforcedtheme.h"
#include "zeftestenvironment.h"
#include "zeftesticons.h"
#include "zefthemebuilder.h"

#include <zeficonloader.h>

#include <QGuiApplication>
#include <QLoggingCategory>

#include <cmath>

namespace {

const QColor kIconColor(30, 120, 200);

// Builds the path by hand, so the folder in it must stay the name that initTestCase() gives the
// theme. It doesn't look at the disk, which lets a test append a NUL to the result.
QString themeFile(const QString &relative)
{
    return ZefTestEnvironment::instance()->dataHome() + QLatin1String("/icons/hostile-requests/")
        + relative;
}

/// Counts the messages of one scope: the library's that refuse a name, and Qt's about file
/// names it cannot pass to the system.
struct MessageCount
{
    // Starts both counts at zero, so a second scope opened inside a first would wipe what the
    // first had counted.
    MessageCount()
    {
        sRefusals = sBrokenNames = 0;
        // Has to precede the counted calls: debug messages of a category that is switched off
        // never reach a message handler.
        QLoggingCategory::setFilterRules(QStringLiteral("zef.iconthemes.debug=true"));
        mPrevious = qInstallMessageHandler(&MessageCount::count);
    }
    ~MessageCount()
    {
        qInstallMessageHandler(mPrevious);
        QLoggingCategory::setFilterRules(QString());
    }
    // Passes nothing on to the previous handler, so messages logged during the scope are counted
    // but not printed.
    static void count(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        if (text.startsWith(QLatin1String("Not an icon name")))
            ++sRefusals;
        if (text.contains(QLatin1String("Broken filename")))
            ++sBrokenNames;
    }
    // Static because a Qt message handler is a plain function pointer and carries no object to
    // count in.
    static int sRefusals;
    static int sBrokenNames;
    QtMessageHandler mPrevious;
};
int MessageCount::sRefusals = 0;
int MessageCount::sBrokenNames = 0;

} // namespace

// One theme and one loader, set up in initTestCase(), serve all the tests, so each request also
// meets whatever state the earlier ones left in the loader.
class ZefIconHostileRequestTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ForcedTheme> mForced;
    std::unique_ptr<ZefIconLoader> mLoader;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(ZefThemeBuilder::user(QStringLiteral("hostile-requests"), QStringLiteral("Hostile"))
                    .scalable(QStringLiteral("22x22/actions"), 22, 1, 4096)
                    .png(QStringLiteral("22x22/actions/edit-copy.png"), 22, kIconColor)
                    .write());
        mForced = std::make_unique<ForcedTheme>(QStringLiteral("hostile-requests"));
        mLoader = std::make_unique<ZefIconLoader>();
        // Proves that the icon resolves before any odd request is made; otherwise an empty answer
        // later could just mean a broken theme.
        QVERIFY(!mLoader->iconPath(QStringLiteral("edit-copy"), -22, true).isEmpty());
    }

    void cleanupTestCase()
    {
        // The loader goes first, while the theme it was created under is still forced.
        mLoader.reset();
        mForced.reset();
    }

    void namesNoFileCanHave_data()
    {
        QTest::addColumn<QString>("name");
        QString parts;
        // Gives 80,000 characters, and 80,004 with the final "edit", far beyond the 1,024 that
        // longestNameStillLookedUp() expects to work.
        for (int i = 0; i < 20000; ++i)
            parts += QStringLiteral("abc-");
        QTest::newRow("20,000 dash-separated parts") << parts + QLatin1String("edit");
        // QString stores its length and keeps the NUL, whereas a C string would end there and name
        // "edit" instead.
        QTest::newRow("NUL inside") << QStringLiteral("edit") + QChar(0) + QStringLiteral("copy");
        QTest::newRow("NUL inside a path")
            << themeFile(QStringLiteral("22x22/actions/edit")) + QChar(0) + QStringLiteral(".png");
        // A high surrogate with no low one after it is not valid UTF-16 and has no UTF-8 form.
        QTest::newRow("lone surrogate") << QStringLiteral("edit-copy") + QChar(0xd800);
    }

    // One refusal a call, and never a name handed on to the file system.
    void namesNoFileCanHave()
    {
        QFETCH(QString, name);
        const MessageCount messages;
        QCOMPARE(mLoader->iconPath(name, ZefIconLoader::Desktop, false), QString());
        QVERIFY(mLoader->loadIcon(name, ZefIconLoader::Desktop, 22).isNull());
        QVERIFY(!mLoader->hasIcon(name));
        // One each from iconPath(), loadIcon() and hasIcon().
        QCOMPARE(MessageCount::sRefusals, 3);
        QCOMPARE(MessageCount::sBrokenNames, 0);
    }

    void longestNameStillLookedUp()
    {
        // 10 characters and 1,014 make 1,024. No such file exists, so the answer comes from
        // dropping the part after the last dash, which leaves "edit-copy".
        const QString name = QStringLiteral("edit-copy-") + QString(1014, QLatin1Char('x'));
        QCOMPARE(name.size(), 1024);
        QCOMPARE(mLoader->iconPath(name, -22, true),
            themeFile(QStringLiteral("22x22/actions/edit-copy.png")));
    }

    // A streamed icon can carry any number of emblem names.
    void manyEmblemsNoneFound()
    {
        QStringList overlays;
        for (int i = 0; i < 100000; ++i)
            overlays << QStringLiteral("zef-no-emblem-%1").arg(i);
        // The reference picture: emblems that are not found must leave its pixels unchanged.
        const QPixmap plain
            = mLoader->loadIcon(QStringLiteral("edit-copy"), ZefIconLoader::NoGroup, 22);
        const QPixmap withEmblems = mLoader->loadIcon(
            QStringLiteral("edit-copy"), ZefIconLoader::NoGroup, 22, 0, overlays);
        QCOMPARE(zefArgb(withEmblems), zefArgb(plain));
    }

    void ratiosThatAreNoNumbers_data()
    {
        QTest::addColumn<qreal>("ratio");
        // NaN compares false with everything, so a plain "ratio <= 0" test would let it through.
        QTest::newRow("NaN") << qQNaN();
        QTest::newRow("infinity") << qInf();
        QTest::newRow("minus infinity") << -qInf();
        QTest::newRow("negative") << -2.0;
        QTest::newRow("zero") << 0.0;
    }

    void ratiosThatAreNoNumbers()
    {
        QFETCH(qreal, ratio);
        const QPixmap pixmap = mLoader->loadScaledIcon(
            QStringLiteral("edit-copy"), ZefIconLoader::NoGroup, ratio, QSize(22, 22));
        // Every bad ratio counts as 1; taking -2 as 2, for instance, would give 44 pixels a side.
        QCOMPARE(pixmap.size(), QSize(22, 22));
        QCOMPARE(pixmap.devicePixelRatio(), 1.0);
    }

    void sizesAgainstThePixelBudget_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("20000 at 1") << QSize(20000, 20000) << 1.0 << false;
        QTest::newRow("4096 at 2") << QSize(4096, 4096) << 2.0 << false;
        // The ratio applies to both sides: 4096 x 4096 is 16,777,216 pixels, while the row above
        // needs 8192 x 8192, four times as many.
        QTest::newRow("2048 at 2, the whole budget") << QSize(2048, 2048) << 2.0 << true;
        // Only one pixel high, yet 2,147,483,647 pixels in all, so at four bytes each the byte
        // count overflows an int.
        QTest::newRow("largest int wide") << QSize(INT_MAX, 1) << 1.0 << false;
    }

    void sizesAgainstThePixelBudget()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        QFETCH(bool, drawn);
        // Must come before the call. Qt Test also fails the row if the announced warning never
        // arrives, so this checks that the refusal is reported.
        if (!drawn)
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(QStringLiteral("^Not loading icon \"edit-copy\"")));
        const QPixmap pixmap = mLoader->loadScaledIcon(
            QStringLiteral("edit-copy"), ZefIconLoader::NoGroup, ratio, size);
        QCOMPARE(pixmap.isNull(), !drawn);
        // QPixmap::size() counts device pixels, so 2048 at ratio 2 comes back as 4096.
        if (drawn)
            QCOMPARE(pixmap.size(), size * ratio);
    }
};

// QPixmap needs a QGuiApplication.
ZEF_TEST_GUI_MAIN(ZefIconHostileRequestTest)

#include "zeficonhostilerequesttest.moc"
