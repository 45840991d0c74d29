// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A second process for zefshareddatacachetest: it opens the cache named on its command line
// (in the XDG cache folder it inherits from the test) and runs one command.
//   find NAME KEY            prints "found:VALUE" or "missing"
//   insert NAME KEY VALUE    prints "inserted" or "refused"
//   clear NAME
//   stress NAME ID COUNT     COUNT rounds of inserting its own keys and reading everyone's,
//                            checking every value read; exit status 2 on a damaged value
//   stall NAME KEY           inserts KEY but stops inside the insert, writer lock held, until
//                            killed
//   hold NAME                does one find, then waits to be killed with its reader slot taken
//   cut NAME                 inserts and finds a value, prints "ready", waits for a line on its
//                            standard input (while the test cuts a file short), then finds it
//                            again and inserts it anew, and prints "found", "missing", "refused"
// Every wait is bounded, so a worker that is not killed still ends by itself.

#include "zefsharedcachestress.h"

#include <zefshareddatacache.h>
#include <zefshareddatacache_p.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cstdio>

namespace {

QString sStallKey;

void say(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void stallAt(const QString &key)
{
    if (key != sStallKey)
        return;
    say("stalled");
    QThread::sleep(30);
}

int stress(ZefSharedDataCache &cache, int id, int count)
{
    QRandomGenerator random(quint32(id) * 7919u + 1u);
    int inserted = 0;
    int refused = 0;
    int hits = 0;
    say("running");
    const QDeadlineTimer deadline(20000);
    for (int i = 0; i < count && !deadline.hasExpired(); ++i) {
        if (cache.insert(zefStressKey(id, i % ZefStressSlots), zefStressValue(id, i)))
            ++inserted;
        else
            ++refused;
        for (int read = 0; read < 3; ++read) {
            const QString key
                = zefStressKey(int(random.bounded(5)), int(random.bounded(ZefStressSlots)));
            QByteArray value;
            if (!cache.find(key, &value))
                continue;
            if (!zefStressValueIntact(value)) {
                std::fprintf(stderr, "damaged value under %s (%d bytes)\n", qPrintable(key),
                    int(value.size()));
                return 2;
            }
            ++hits;
        }
    }
    say("done " + QByteArray::number(inserted) + ' ' + QByteArray::number(refused) + ' '
        + QByteArray::number(hits));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 64;
    const QString command = args.at(0);
    ZefSharedDataCache cache(args.at(1), 2 * 1024 * 1024);

    if (command == QLatin1String("find") && args.size() == 3) {
        QByteArray value;
        say(cache.find(args.at(2), &value) ? "found:" + value : QByteArray("missing"));
    } else if (command == QLatin1String("insert") && args.size() == 4) {
        say(cache.insert(args.at(2), args.at(3).toUtf8()) ? "inserted" : "refused");
    } else if (command == QLatin1String("clear") && args.size() == 2) {
        cache.clear();
        say("cleared");
    } else if (command == QLatin1String("stress") && args.size() == 4) {
        return stress(cache, args.at(2).toInt(), args.at(3).toInt());
    } else if (command == QLatin1String("stall") && args.size() == 3) {
        sStallKey = args.at(2);
        zefSetSharedDataCacheInsertHookForTests(stallAt);
        for (int i = 0; i < 10; ++i)
            cache.insert(zefStressKey(0, i), zefStressValue(0, i));
        cache.insert(sStallKey, zefStressValue(0, 1000));
        say("not killed");
    } else if (command == QLatin1String("cut") && args.size() == 2) {
        const QString key = QStringLiteral("kept");
        const QByteArray value(20000, 'k');
        if (!cache.insert(key, value) || !cache.find(key, nullptr))
            return 3;
        say("ready");
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 4;
        say(cache.find(key, nullptr) ? "found" : "missing");
        const bool inserted = cache.insert(key, value) || cache.insert(key, value);
        say(inserted && cache.find(key, nullptr) ? "found" : "refused");
    } else if (command == QLatin1String("hold") && args.size() == 2) {
        cache.find(QStringLiteral("anything"), nullptr);
        say("holding");
        QThread::sleep(30);
    } else {
        return 64;
    }
    return 0;
}
