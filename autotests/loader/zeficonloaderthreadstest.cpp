// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Loaders used from several threads at once give the answers they give on one thread. Pixmaps
// are drawn in every thread where the platform allows it; elsewhere the threads get null
// pixmaps and one warning.
#include "zeffixturethemes.h"
#include "zeftestenvironment.h"
#include "zeftesticons.h"

#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QGuiApplication>
#include <QMutex>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Each test starts this many threads; in the two tests where thread 0 only rebuilds or resets, the
// other seven do the checking.
constexpr int kThreads = 8;
constexpr int kRounds = 4;
constexpr int kRebuilds = 12;

// Matched as a part of the message, so it has to agree with the wording of the loader's warning.
// It serves both to count the warning and to keep it out of the messages handed on after a test.
const char kDrawnOnlyInGuiThread[] = "Icons are drawn only in the GUI thread on this platform";

// "threads" follows the colour scheme and inherits hicolor, which holds "unknown"; the
// application's picture folder holds "threadlogo".
void writeFixtures()
{
    ZefThemeBuilder threads
        = zefSolidIconTheme(QStringLiteral("threads"), QStringLiteral("Threads"));
    threads.inherits(QStringLiteral("hicolor"))
        .defaultSizes({{"MainToolbar", 22}})
        .fixed(QStringLiteral("48x48/apps"), 48, QStringLiteral("Applications"));
    // document-open is left out at 16, so a request for 16 pixels finds no exact file for it,
    // while edit-copy has one. Each icon has a colour of its own, so a pixmap cached or returned
    // under the wrong name compares unequal.
    for (const int side : {16, 22, 32}) {
        const QString dir = QStringLiteral("%1x%1/actions/").arg(side);
        threads.png(dir + QLatin1String("edit-copy.png"), side, Qt::red);
        if (side != 16)
            threads.png(dir + QLatin1String("document-open.png"), side, Qt::green);
    }
    QVERIFY(threads.png(QStringLiteral("8x8/emblems/emblem-mark.png"), 8, Qt::blue)
                .png(QStringLiteral("16x16/emblems/emblem-mark.png"), 16, Qt::blue)
                .png(QStringLiteral("32x32/mimetypes/text-plain.png"), 32, Qt::yellow)
                .png(QStringLiteral("48x48/apps/threads-app.png"), 48, Qt::cyan)
                .file(QStringLiteral("scalable/actions/go-up.svg"), kZefStylableSvg)
                .write());
    QVERIFY(zefUnknownIconTheme().write());
    zefWriteSolidPng(
        zefDataFile(QCoreApplication::applicationName() + QLatin1String("/pics/threadlogo.png")),
        24, Qt::magenta);
}

// Present, dash-extended, absent, scalable and application names.
const QStringList &names()
{
    // An index into this list is also the index into Answers::mHas and, times five, into
    // Answers::mPaths. The list is only read after its initialisation, which C++ guards, so
    // threads may share it without a lock.
    static const QStringList sNames = {
        QStringLiteral("edit-copy"),
        QStringLiteral("document-open"),
        QStringLiteral("go-up"),
        QStringLiteral("text-plain"),
        QStringLiteral("threads-app"),
        QStringLiteral("edit-copy-special"),
        QStringLiteral("document-open-recent-x"),
        QStringLiteral("threadlogo"),
        QStringLiteral("zef-absent-one"),
        QStringLiteral("zef-absent-two-dashed"),
    };
    return sNames;
}

const QVector<int> &groupsOrSizes()
{
    // The negative entry asks for a size of 48 and not for a group. pathAnswers() and checkPaths()
    // both take their stride from the length of this list, so entries can be added here alone.
    static const QVector<int> sGroups
        = {ZefIconLoader::Desktop, ZefIconLoader::Toolbar, ZefIconLoader::Small, -48};
    return sGroups;
}

// The arguments of one loadIcon() call. The size is not kept, since both callers pass 0.
struct PixmapRequest
{
    QString mName;
    ZefIconLoader::Group mGroup;
    int mState;
    QStringList mOverlays;
};

// Gives the same requests in the same order at every call, because the image at index i is
// compared with request i. Ten names by two groups by two states make 40, and the two requests
// added after the loops make 42.
QVector<PixmapRequest> pixmapRequests()
{
    QVector<PixmapRequest> requests;
    for (const QString &name : names()) {
        for (const ZefIconLoader::Group group : {ZefIconLoader::Desktop, ZefIconLoader::Small}) {
            for (const int state : {ZefIconLoader::DefaultState, ZefIconLoader::DisabledState})
                requests.append({name, group, state, QStringList()});
        }
    }
    // The one request with an overlay, so that composed pixmaps are also drawn by several threads
    // at once.
    requests.append({QStringLiteral("edit-copy"), ZefIconLoader::Desktop,
        ZefIconLoader::DefaultState, QStringList {QStringLiteral("emblem-mark")}});
    requests.append({QStringLiteral("threadlogo"), ZefIconLoader::User, ZefIconLoader::DefaultState,
        QStringList()});
    return requests;
}

/// Every answer of the requests, worked out by one thread.
struct Answers
{
    // Flat, with five paths a name: one for each entry of groupsOrSizes(), then the one for the
    // User group. go-up, at index 2, has its paths at 10 to 13 and its User path at 14.
    QStringList mPaths;
    QVector<bool> mHas;
    // Indexed by the number given to queryAnswers(), two for each entry of groupsOrSizes().
    QVector<QStringList> mQueries;
    // One for each of pixmapRequests(), or empty where threads cannot draw. Held as QImage because
    // QPixmap has no comparison of contents.
    QVector<QImage> mImages;
    QStringList mImagePaths;
};

// Needs the application object, which creates the platform integration.
bool threadedPixmaps()
{
    return QGuiApplicationPrivate::platformIntegration()->hasCapability(
        QPlatformIntegration::ThreadedPixmaps);
}

// Spreads one number over groups and query kinds: i / 2 picks the group and an odd i picks
// queryIcons(). With i = 5 that is queryIcons() for Small, at index 2. Valid from 0 up to twice
// the number of groups, exclusive.
QStringList queryAnswers(const ZefIconLoader *loader, int i)
{
    const int group = groupsOrSizes().at(i / 2);
    return i % 2 ? loader->queryIcons(group, ZefIconLoader::Action)
                 : loader->queryIconsByContext(group, ZefIconLoader::Any);
}

// The order of the appends is the layout that checkPaths() computes its indexes from, so the two
// must change together.
Answers pathAnswers(const ZefIconLoader *loader)
{
    Answers answers;
    for (const QString &name : names()) {
        for (const int group : groupsOrSizes())
            answers.mPaths.append(loader->iconPath(name, group));
        answers.mPaths.append(loader->iconPath(name, ZefIconLoader::User, true));
        answers.mHas.append(loader->hasIcon(name));
    }
    for (int i = 0; i < groupsOrSizes().size() * 2; ++i)
        answers.mQueries.append(queryAnswers(loader, i));
    return answers;
}

void addPixmapAnswers(const ZefIconLoader *loader, Answers *answers)
{
    for (const PixmapRequest &request : pixmapRequests()) {
        // Fresh for each request, so that a path loadIcon() leaves unset is recorded as empty and
        // not as that of the icon before.
        QString path;
        const QPixmap pixmap = loader->loadIcon(
            request.mName, request.mGroup, 0, request.mState, request.mOverlays, &path);
        answers->mImages.append(zefArgb(pixmap));
        answers->mImagePaths.append(path);
    }
}

/// Counts the answers that differ from @p expected, asked from a thread, starting at a place
/// of its own so that threads ask different things at the same time.
class Checker
{
public:
    explicit Checker(const Answers &expected)
        : mExpected(expected)
    { }

    // Asks everything once, whatever the start: the index wraps round, so a start of 7 goes
    // through names 7, 8, 9 and then 0 to 6. The start must not be negative, or the remainder
    // would be negative too.
    void checkPaths(const ZefIconLoader *loader, int start)
    {
        const int count = names().size();
        // The stride of mPaths, with one added for the User path. It is 5 here, so
        // edit-copy-special, at index 5, has its group paths from 25 and its User path at 29.
        const int perName = groupsOrSizes().size() + 1;
        for (int n = 0; n < count; ++n) {
            const int at = (start + n) % count;
            const QString &name = names().at(at);
            for (int g = 0; g < groupsOrSizes().size(); ++g)
                expect(loader->iconPath(name, groupsOrSizes().at(g)),
                    mExpected.mPaths.at(at * perName + g), name);
            expect(loader->iconPath(name, ZefIconLoader::User, true),
                mExpected.mPaths.at(at * perName + perName - 1), name);
            expect(loader->hasIcon(name), mExpected.mHas.at(at), name);
        }
        for (int q = 0; q < mExpected.mQueries.size(); ++q) {
            const int at = (start + q) % mExpected.mQueries.size();
            expect(queryAnswers(loader, at), mExpected.mQueries.at(at), QStringLiteral("query"));
        }
    }

    // With drawn false the expected images may be empty, so nothing is looked up in them and the
    // only demand is a null pixmap.
    void checkPixmaps(const ZefIconLoader *loader, int start, bool drawn)
    {
        const QVector<PixmapRequest> requests = pixmapRequests();
        for (int r = 0; r < requests.size(); ++r) {
            const int at = (start + r) % requests.size();
            const PixmapRequest &request = requests.at(at);
            QString path;
            const QPixmap pixmap = loader->loadIcon(
                request.mName, request.mGroup, 0, request.mState, request.mOverlays, &path);
            if (!drawn) {
                expect(pixmap.isNull(), true, request.mName);
                continue;
            }
            expect(zefArgb(pixmap), mExpected.mImages.at(at), request.mName);
            expect(path, mExpected.mImagePaths.at(at), request.mName);
        }
    }

    int mismatches() const { return mMismatches; }
    QString firstMismatch() const
    {
        QMutexLocker lock(&mMutex);
        return mFirstMismatch;
    }

private:
    // Counts instead of asserting, so a thread goes on after a difference and the test's own
    // thread reports once all have been joined. Both values must have the same type, as T is
    // deduced from each.
    template <typename T> void expect(const T &actual, const T &expected, const QString &what)
    {
        if (actual == expected)
            return;
        // The atomic increment returns the old count, so exactly one thread sees 0 and stores its
        // name. The lock is for firstMismatch(), which may read the string from another thread.
        if (mMismatches++ == 0) {
            QMutexLocker lock(&mMutex);
            mFirstMismatch = what;
        }
    }

    // Not a copy: the answers must outlive the checker and stay unchanged while threads run.
    const Answers &mExpected;
    std::atomic<int> mMismatches {0};
    mutable QMutex mMutex;
    // Stays empty as long as nothing differs, which is what the tests compare it with.
    QString mFirstMismatch;
};

/// Runs @p work(thread index) on @p count threads at once and waits for all of them.
void runThreads(int count, const std::function<void(int)> &work)
{
    std::vector<std::thread> threads;
    threads.reserve(count);
    // Each thread gets its own copy of the function and its index. Whatever the function captured
    // by reference stays alive, since the caller is held here until the joins are done.
    for (int i = 0; i < count; ++i)
        threads.emplace_back(work, i);
    // Destroying a thread that was not joined would end the process.
    for (std::thread &thread : threads)
        thread.join();
}

/// Takes every message while threads run, since Qt Test's own handler is for one thread,
/// and hands the unexpected ones on afterwards.
class MessageCapture
{
public:
    // One capture at a time, since the messages are static: Qt takes a plain function as handler,
    // which has no object to store them in.
    MessageCapture()
        : mPrevious(qInstallMessageHandler(&MessageCapture::handle))
    { }
    // Must run after the threads were joined, as it reads the messages without the lock. The
    // former handler goes back first, so that the messages printed here reach it and are not
    // appended to the list being walked.
    ~MessageCapture()
    {
        qInstallMessageHandler(mPrevious);
        for (const QString &message : qAsConst(sMessages)) {
            if (!message.contains(QLatin1String(kDrawnOnlyInGuiThread)))
                qInfo().noquote() << "From a thread:" << message;
        }
        // The list outlives the object, and the next capture has to start from nothing.
        sMessages.clear();
    }

    // Counts messages that contain the text, each once however often the text occurs in it.
    int count(const char *text) const
    {
        QMutexLocker lock(&sMutex);
        int found = 0;
        for (const QString &message : qAsConst(sMessages))
            found += message.contains(QLatin1String(text)) ? 1 : 0;
        return found;
    }

private:
    Q_DISABLE_COPY(MessageCapture)
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        QMutexLocker lock(&sMutex);
        sMessages.append(message);
    }

    static QMutex sMutex;
    static QStringList sMessages;
    const QtMessageHandler mPrevious;
};

QMutex MessageCapture::sMutex;
QStringList MessageCapture::sMessages;

} // namespace

class ZefIconLoaderThreadsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        writeFixtures();
        // A failed QVERIFY in writeFixtures() returns from that function only, so the failure has
        // to be asked for here.
        if (QTest::currentTestFailed())
            return;
        // Forced before the rebuild, so that the global loader is built anew with the fixture
        // theme in force.
        ZefIconTheme::forceThemeForTests(QStringLiteral("threads"));
        ZefIconLoader::global()->newIconLoader();
        QVERIFY(ZefIconLoader::global()->theme());
        QCOMPARE(ZefIconLoader::global()->theme()->internalName(), QStringLiteral("threads"));
    }

    void cleanupTestCase() { ZefIconTheme::forceThemeForTests(QString()); }

    void globalLoaderFromManyThreads()
    {
        // Every absent icon is looked up again, so the re-check timer runs in every thread.
        const ZefCheckInterval interval(0);
        ZefIconLoader *loader = ZefIconLoader::global();
        // Decides both whether images are worked out beforehand and what the threads must get.
        const bool drawn = threadedPixmaps();
        Answers expected = pathAnswers(loader);
        if (drawn)
            addPixmapAnswers(loader, &expected);
        // Guards against a fixture that makes the comparison empty: if every name were absent, or
        // every one present, the threads could agree and prove little.
        QVERIFY(expected.mHas.contains(true));
        QVERIFY(expected.mHas.contains(false));
        QVERIFY(!expected.mQueries.first().isEmpty());

        // Rebuilt, so that the threads grow the chain and fill the caches together.
        loader->newIconLoader();
        Checker checker(expected);
        const MessageCapture capture;
        // The factor 3 spreads the path checks: in the first round the eight threads start at
        // names 0, 3, 6, 9, 2, 5, 8 and 1, all different. The pixmap checks start at neighbouring
        // requests instead.
        runThreads(kThreads, [&](int thread) {
            for (int round = 0; round < kRounds; ++round) {
                checker.checkPixmaps(loader, thread + round, drawn);
                checker.checkPaths(loader, thread * 3 + round);
            }
        });
        // Compared before the count, so that a failure names the icon and not just a number.
        QCOMPARE(checker.firstMismatch(), QString());
        QCOMPARE(checker.mismatches(), 0);
        // Once per process, and this is the first test to draw from a thread.
        QCOMPARE(capture.count(kDrawnOnlyInGuiThread), drawn ? 0 : 1);
    }

    void rebuildWhileOthersAskPaths()
    {
        const ZefCheckInterval interval(0);
        ZefIconLoader *loader = ZefIconLoader::global();
        const Answers expected = pathAnswers(loader);
        // Handed back to reconfigure(), so that the loader keeps its name and its answers stay
        // comparable.
        const QString appName = loader->objectName();

        Checker checker(expected);
        // True from the start, so that checking threads scheduled before thread 0 do not take the
        // rebuilds for finished.
        std::atomic<bool> rebuilding {true};
        const MessageCapture capture;
        runThreads(kThreads, [&](int thread) {
            if (thread == 0) {
                // Alternates the two ways to rebuild, six times each, beginning with
                // newIconLoader() and ending with reconfigure().
                for (int i = 0; i < kRebuilds; ++i) {
                    if (i % 2)
                        loader->reconfigure(appName);
                    else
                        loader->newIconLoader();
                }
                rebuilding = false;
                return;
            }
            // At least one whole round after the last rebuild, too.
            int round = 0;
            do {
                checker.checkPaths(loader, thread + round++);
            } while (rebuilding || round < 2);
        });
        QCOMPARE(checker.firstMismatch(), QString());
        QCOMPARE(checker.mismatches(), 0);
    }

    void separateLoadersOnSeparateThreads()
    {
        // Worked out by the global loader, so the test also demands that a loader built with
        // default arguments answers as the global one does.
        const Answers expected = pathAnswers(ZefIconLoader::global());
        const QStringList themes = ZefIconTheme::list();
        QVERIFY(themes.contains(QStringLiteral("threads")));

        Checker checker(expected);
        // Counted apart from the checker, which knows only the answers of loaders. A round adds
        // one at most, even when both the list and the current theme are wrong.
        std::atomic<int> wrongLists {0};
        const MessageCapture capture;
        runThreads(kThreads, [&](int thread) {
            // The registry is shared: one thread keeps resetting it while the others read it.
            if (thread == 0) {
                for (int i = 0; i < kRebuilds; ++i)
                    ZefIconTheme::reconfigure();
                return;
            }
            // Built inside the thread, so that construction too runs while thread 0 resets the
            // registry. No other thread uses this loader.
            const ZefIconLoader loader;
            for (int round = 0; round < kRounds; ++round) {
                checker.checkPaths(&loader, thread + round);
                if (ZefIconTheme::list() != themes
                    || ZefIconTheme::current() != QLatin1String("threads"))
                    ++wrongLists;
            }
        });
        QCOMPARE(checker.firstMismatch(), QString());
        QCOMPARE(checker.mismatches(), 0);
        QCOMPARE(wrongLists.load(), 0);
    }
};

ZEF_TEST_GUI_MAIN(ZefIconLoaderThreadsTest)

#include "zeficonloaderthreadstest.moc"
