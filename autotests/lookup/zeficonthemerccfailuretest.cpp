// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include <zeficontheme.h>

#include <QIcon>

// An "icontheme.rcc" that is no resource file, or one without a theme index, is reported
// when the application object is created and changes nothing. Built once per case: with
// ZEF_TEST_RCC_FILE the file placed is that resource file, without it garbage bytes.
namespace {

QStringList sWarnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && qstrcmp(context.category, "default") == 0)
        sWarnings << message;
}

QString placedFile()
{
    return ZefTestEnvironment::instance()->dataHome() + QLatin1String("/myappname/icontheme.rcc");
}

} // namespace

class ZefIconThemeRccFailureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reported()
    {
#ifdef ZEF_TEST_RCC_FILE
        const QString expected = QStringLiteral("No index.theme found in \"%1\"").arg(placedFile());
#else
        const QString expected = QStringLiteral("Invalid rcc file \"%1\"").arg(placedFile());
#endif
        QCOMPARE(sWarnings, QStringList {expected});
    }

    void nothingChanged()
    {
        QVERIFY(ZefIconTheme::current() != QLatin1String("zef5_rcc_theme"));
        QVERIFY(QIcon::themeName() != QLatin1String("zef5_rcc_theme"));
        // Unregistered again: nothing is left below the mount point.
        QVERIFY(!QFileInfo::exists(
            QStringLiteral(":/icons/zef5_rcc_theme/16x16/apps/someiconintheme.png")));
    }
};

ZefTestEnvironment *ZefTestEnvironment::instance()
{
    static ZefTestEnvironment env;
    return &env;
}

int main(int argc, char **argv)
{
    ZefTestEnvironment::instance();
    QCoreApplication::setApplicationName(QStringLiteral("myappname"));
    QDir().mkpath(QFileInfo(placedFile()).absolutePath());
#ifdef ZEF_TEST_RCC_FILE
    const bool placed = QFile::copy(QStringLiteral(ZEF_TEST_RCC_FILE), placedFile());
#else
    const bool placed = zefWriteFile(placedFile(), QByteArray("qres\xff\xff\xff\xff garbage", 17));
#endif
    if (!placed)
        return 1;
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(previous);
    ZefIconThemeRccFailureTest tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "zeficonthemerccfailuretest.moc"
