// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include <zeflocalizedstring.h>

// Checks that a text without a translation comes back unchanged, with and without a context,
// through both the helper functions and the ZefLocalizedString constructor. It also checks that a
// file path with no localized counterpart is returned as it was given.
class ZefLocalizedStringTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void untranslatedTexts_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QString() << "Select Icon";
        // The ellipsis lies outside ASCII, so this row fails if the bytes are read as anything but
        // UTF-8 on the way through.
        QTest::newRow("with ellipsis") << QString() << QString::fromUtf8("Browse\xe2\x80\xa6");
        QTest::newRow("with context") << "@item:inlistbox"
                                      << "Actions";
    }

    void untranslatedTexts()
    {
        QFETCH(QString, context);
        QFETCH(QString, text);
        // Named variables own the bytes, so the char pointers passed below stay valid for as long
        // as the function runs.
        const QByteArray utf8 = text.toUtf8();
        const QByteArray ctx = context.toUtf8();
        if (context.isEmpty()) {
            QCOMPARE(zefi18nd(ZEF_GETTEXT_DOMAIN, utf8.constData()).toString(), text);
            // A null context has to mean the same as calling the helper that takes none.
            QCOMPARE(
                ZefLocalizedString(ZEF_GETTEXT_DOMAIN, nullptr, utf8.constData()).toString(), text);
        } else {
            QCOMPARE(
                zefi18ndc(ZEF_GETTEXT_DOMAIN, ctx.constData(), utf8.constData()).toString(), text);
            QCOMPARE(ZefLocalizedString(ZEF_GETTEXT_DOMAIN, ctx.constData(), utf8.constData())
                         .toString(),
                text);
        }
    }

    void localizedFilePath()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + QLatin1String("/edit-undo.png");
        QVERIFY(zefWriteFile(file, "x"));
        QCOMPARE(ZefLocalizedString::localizedFilePath(file), file);

        // The path is returned even when no such file exists; the function does not report a
        // missing file by an empty result.
        const QString missing = dir.path() + QLatin1String("/missing.png");
        QCOMPARE(ZefLocalizedString::localizedFilePath(missing), missing);
    }
};

ZEF_TEST_GUILESS_MAIN(ZefLocalizedStringTest)

#include "zeflocalizedstringtest.moc"
