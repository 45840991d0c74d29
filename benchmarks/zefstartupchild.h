// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFSTARTUPCHILD_H
#define ZEFSTARTUPCHILD_H

#include <QProcess>

#include <sched.h>
#include <sys/mman.h>
#include <time.h>

/// What one start-up child printed: nanoseconds from just before its exec to its last
/// lookup and from the start of its main() to it, the names it found, its resident private,
/// shared and private dirty bytes after them, and the peak of its resident set up to its end.
struct ZefStartupRun
{
    qint64 ns = -1;
    qint64 mainNs = -1;
    int found = -1;
    qint64 privateBytes = -1;
    qint64 sharedBytes = -1;
    qint64 dirtyBytes = -1;
    qint64 peakBytes = -1;
};

/// One fresh child process, pinned to the first core this process may use, whose clock
/// starts in the forked child just before it executes the program, so that loading and
/// linking the program's libraries are counted and the parent's fork is not.
class ZefStartupChild : public QProcess
{
public:
    ZefStartupChild()
        : mCpu(firstAllowedCpu())
    {
#if QT_VERSION_MAJOR >= 6
        // Qt 6 calls a modifier in the forked child where Qt 5 calls setupChildProcess().
        setChildProcessModifier([this] { pinAndStamp(); });
#endif
    }

    /// Runs @p program with @p arguments in @p environment; a run with ns -1 when it failed.
    ZefStartupRun run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment)
    {
        setProcessEnvironment(environment);
        *execStamp() = -1;
        start(program, arguments);
        if (!waitForFinished(60000) || exitCode() != 0 || *execStamp() < 0)
            return {};
        const QList<QByteArray> fields = readAllStandardOutput().simplified().split(' ');
        if (fields.size() != 7)
            return {};
        const qint64 endNs = fields[1].toLongLong();
        return {endNs - *execStamp(), endNs - fields[0].toLongLong(), fields[2].toInt(),
            fields[3].toLongLong(), fields[4].toLongLong(), fields[5].toLongLong(),
            fields[6].toLongLong()};
    }

protected:
#if QT_VERSION_MAJOR < 6
    void setupChildProcess() override { pinAndStamp(); }
#endif

private:
    // Runs in the forked child: only system calls, nothing that allocates.
    void pinAndStamp()
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(mCpu, &set);
        sched_setaffinity(0, sizeof set, &set);
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        *execStamp() = now.tv_sec * 1000000000LL + now.tv_nsec;
    }

    // Shared with every forked child, which writes its stamp there before exec.
    static volatile qint64 *execStamp()
    {
        static auto *sStamp = static_cast<volatile qint64 *>(mmap(
            nullptr, sizeof(qint64), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        return sStamp;
    }

    static int firstAllowedCpu()
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0) {
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
                if (CPU_ISSET(cpu, &set))
                    return cpu;
            }
        }
        return 0;
    }

    const int mCpu;
};

#endif
