// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The icon dialog on Papirus's largest context: how long until the first page of icons is on
// screen, and how much memory the dialog holds once the user has scrolled past every icon.
#include "zeftestenvironment.h"

#include <zeficondialog.h>
#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QApplication>
#include <QListView>
#include <QLoggingCategory>
#include <QScrollBar>

#include <unistd.h>

namespace {

constexpr ZefIconLoader::Context kContexts[] = {ZefIconLoader::Action, ZefIconLoader::Application,
    ZefIconLoader::Category, ZefIconLoader::Device, ZefIconLoader::Emblem, ZefIconLoader::Emote,
    ZefIconLoader::MimeType, ZefIconLoader::Place, ZefIconLoader::StatusIcon};

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

QListView *canvas(const QWidget &dialog)
{
    return dialog.findChild<QListView *>(QStringLiteral("canvas"));
}

} // namespace

class ZefIconDialogBenchmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/share/icons/Papirus/index.theme")))
            QSKIP("Papirus not installed");
        ZefIconTheme::forceThemeForTests(QStringLiteral("Papirus"));
        // Papirus has SVGs that Qt warns about; thousands of lines would hide the figures.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.svg.warning=false"));
        mLoader = std::make_unique<ZefIconLoader>();
        for (ZefIconLoader::Context context : kContexts) {
            const int count = mLoader->queryIcons(ZefIconLoader::Desktop, context).size();
            if (count > mCount) {
                mCount = count;
                mContext = context;
            }
        }
        qInfo() << "Largest context:" << mContext << "with" << mCount << "icons at"
                << mLoader->currentSize(ZefIconLoader::Desktop) << "px";
    }

    void cleanupTestCase() { mLoader.reset(); }

    // From construction to the first page painted: the list is read, but only the icons on
    // that page are decoded.
    void firstPage()
    {
        QBENCHMARK
        {
            ZefIconDialog dialog(mLoader.get());
            dialog.setup(ZefIconLoader::Desktop, mContext, true);
            dialog.show();
            // The view lays its items out from a posted event, as it would in an application.
            QCoreApplication::processEvents();
            QVERIFY(!dialog.grab().isNull());
        }
    }

    // What the first page waits for before any icon is drawn: the theme's list of files.
    void listOnly()
    {
        QBENCHMARK
        {
            QCOMPARE(mLoader->queryIcons(ZefIconLoader::Desktop, mContext).size(), mCount);
        }
    }

    // The growth of resident memory once the user has scrolled page by page past every icon.
    // Measured once: QtTest runs this function twice, and the second pass would only reuse the
    // pages the allocator kept from the first.
    void memoryOnceEveryRowShown()
    {
        static const qint64 grown = growthOnceEveryRowShown();
        QVERIFY(grown >= 0);
        QTest::setBenchmarkResult(grown, QTest::BytesAllocated);
    }

private:
    qint64 growthOnceEveryRowShown()
    {
        ZefIconDialog dialog(mLoader.get());
        dialog.setup(ZefIconLoader::Desktop, mContext, true);
        const qint64 before = residentBytes();
        dialog.show();
        QCoreApplication::processEvents();
        QListView *view = canvas(dialog);
        QScrollBar *bar = view->verticalScrollBar();
        QElapsedTimer clock;
        clock.start();
        for (int position = 0;; position += bar->pageStep()) {
            bar->setValue(position);
            view->viewport()->grab();
            if (position >= bar->maximum())
                break;
        }
        const qint64 grown = residentBytes() - before;
        qInfo() << view->model()->rowCount() << "rows shown in" << clock.elapsed() << "ms;"
                << grown / 1024 << "KiB more resident memory";
        return before < 0 ? -1 : grown;
    }

    std::unique_ptr<ZefIconLoader> mLoader;
    ZefIconLoader::Context mContext = ZefIconLoader::Any;
    int mCount = -1;
};

ZEF_TEST_MAIN_WITH_DATA(ZefIconDialogBenchmark, QApplication, QByteArray("/usr/share"))

#include "zeficondialogbenchmark.moc"
