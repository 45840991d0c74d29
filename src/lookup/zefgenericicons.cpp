// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "lookup/zefgenericicons_p.h"

#include "core/zeficonthemes_debug.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>

namespace {

// The shared MIME database's file is some 30 KB; past these bounds a file is damaged or
// hostile, and reading it must stay cheap.
constexpr qint64 kMaxGenericIconsBytes = 4 * 1024 * 1024;
constexpr int kMaxLineBytes = 1024;

} // namespace

Q_GLOBAL_STATIC(ZefGenericIcons, sGenericIcons)

ZefGenericIcons::ZefGenericIcons()
{
    // Qt lists the user's folder first, so the system file of lowest priority is read last.
    const QStringList files = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("mime/generic-icons"));
    for (const QString &file : files)
        parseGenericIconsFiles(file);
}

const ZefGenericIcons *ZefGenericIcons::self() { return sGenericIcons(); }

void ZefGenericIcons::parseGenericIconsFiles(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (file.size() > kMaxGenericIconsBytes)
        qCWarning(ZEFICONTHEMES) << "Reading only the first" << kMaxGenericIconsBytes
                                 << "bytes of the oversized generic icons file" << fileName;
    // A line that starts within the bound is still read to its end. Qt sets aside all it is
    // asked for, so a small file is asked for its size.
    const qint64 bound = kMaxGenericIconsBytes + kMaxLineBytes;
    const QByteArray contents = file.read(file.size() > 0 ? std::min(file.size(), bound) : bound);
    const bool whole = file.atEnd();
    const char *const begin = contents.constData();
    const qint64 size = contents.size();
    bool inLongLine = false;
    for (qint64 at = 0; at < size && at < kMaxGenericIconsBytes;) {
        const qint64 room = std::min<qint64>(kMaxLineBytes, size - at);
        const void *newline = std::memchr(begin + at, '\n', size_t(room));
        const bool ends = newline != nullptr;
        const qint64 length = ends ? static_cast<const char *>(newline) - (begin + at) + 1 : room;
        // No real line is this long; the whole of one that is, is dropped, not just its head.
        if (!inLongLine && (ends || (whole && at + length == size)))
            addGenericIconsLine(begin + at, begin + at + length);
        inLongLine = !ends;
        at += length;
    }
}

void ZefGenericIcons::addGenericIconsLine(const char *begin, const char *end)
{
    if (end > begin && end[-1] == '\n')
        end -= end - begin > 1 && end[-2] == '\r' ? 2 : 1;
    if (begin == end || *begin == '#')
        return;
    const char *colon = static_cast<const char *>(std::memchr(begin, ':', size_t(end - begin)));
    if (!colon)
        return;
    QString key = QString::fromLatin1(begin, int(colon - begin));
    const int slash = key.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        key[slash] = QLatin1Char('-');
    mGenericIcons.insert(key, QString::fromLatin1(colon + 1, int(end - colon - 1)));
}

QString ZefGenericIcons::genericIconFor(const QString &icon) const
{
    return mGenericIcons.value(icon);
}
