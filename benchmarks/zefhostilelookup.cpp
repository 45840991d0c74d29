// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Times the lookups of one process on whatever themes its environment holds, for
// benchmarks/hostile-themes.sh: each named icon through the process-wide loader's iconPath
// at the Desktop size, its first lookup and the mean of the repeats apart, then the same for
// queryIconsByContext over every context. Uses the public interface only, so that it builds
// against older trees of the library too. An argument "--touch=PATH" makes that file instead:
// a change of a folder between two lookups; "--list-themes" times ZefIconTheme::list().
#include <zeficonloader.h>
#include <zeficontheme.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <functional>

namespace {

// Repeats of one question, fewer where each takes long.
constexpr int kRepeats = 20;
constexpr qint64 kRepeatBudgetMs = 2000;

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

double meanOfRepeats(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    int count = 0;
    while (count < kRepeats && (count == 0 || timer.elapsed() < kRepeatBudgetMs)) {
        work();
        ++count;
    }
    return timer.nsecsElapsed() / 1e6 / count;
}

// Control characters and bytes that are not UTF-8 are printed as escapes, one line a result.
QByteArray printable(const QString &text)
{
    QByteArray out;
    for (const char byte : text.toUtf8()) {
        if (uchar(byte) < 0x20)
            out += "\\x" + QByteArray::number(uchar(byte), 16).rightJustified(2, '0');
        else
            out += byte;
    }
    return out;
}

void report(const char *what, const QString &name, double first, double next, const QString &answer)
{
    std::printf("%-22s %-28s first %10.3f ms  next %10.3f ms  -> %s\n", what,
        printable(name).constData(), first, next, printable(answer).constData());
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList names = app.arguments().mid(1);
    ZefIconLoader *loader = nullptr;
    const double setUp = milliseconds([&] { loader = ZefIconLoader::global(); });
    std::printf("%-22s %-28s       %10.3f ms\n", "loader", "", setUp);
    for (const QString &name : names) {
        if (name.startsWith(QLatin1String("--touch="))) {
            QFile(name.mid(8)).open(QIODevice::WriteOnly);
            continue;
        }
        if (name == QLatin1String("--list-themes")) {
            QStringList themes;
            const double spent = milliseconds([&] { themes = ZefIconTheme::list(); });
            report("ZefIconTheme::list", QString(), spent, spent, themes.join(QLatin1Char(',')));
            continue;
        }
        QString path;
        const double first
            = milliseconds([&] { path = loader->iconPath(name, ZefIconLoader::Desktop, true); });
        const double next
            = meanOfRepeats([&] { loader->iconPath(name, ZefIconLoader::Desktop, true); });
        report("iconPath", name, first, next, path.isEmpty() ? QStringLiteral("(none)") : path);
    }
    QStringList listed;
    const double first = milliseconds(
        [&] { listed = loader->queryIconsByContext(ZefIconLoader::Desktop, ZefIconLoader::Any); });
    const double next = meanOfRepeats(
        [&] { loader->queryIconsByContext(ZefIconLoader::Desktop, ZefIconLoader::Any); });
    report("queryIconsByContext", QStringLiteral("Any"), first, next,
        QStringLiteral("%1 paths").arg(listed.size()));
    for (const QString &path : qAsConst(listed).mid(0, 8))
        std::printf("  listed %s\n", printable(path).constData());
    return 0;
}
