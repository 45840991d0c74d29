#include "zeficonloaderglobaldata_p.h"

#include "zeficonthemes_debug.h"

#include <QFile>
#include <QStandardPaths>

namespace {

// The shared MIME database's file is some 30 KB; past these bounds a file is damaged or
// hostile, and reading it must stay cheap.
constexpr qint64 kMaxGenericIconsBytes = 4 * 1024 * 1024;
constexpr int kMaxLineBytes = 1024;

} // namespace

Q_GLOBAL_STATIC(ZefIconLoaderGlobalData, sGlobalData)

ZefIconLoaderGlobalData::ZefIconLoaderGlobalData()
{
    // Qt lists the user's folder first, so the system file of lowest priority is read last.
    const QStringList files = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("mime/generic-icons"));
    for (const QString &file : files)
        parseGenericIconsFiles(file);
    subscribeToChanges();
}

ZefIconLoaderGlobalData *ZefIconLoaderGlobalData::self() { return sGlobalData(); }

void ZefIconLoaderGlobalData::parseGenericIconsFiles(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (file.size() > kMaxGenericIconsBytes)
        qCWarning(ZEFICONTHEMES) << "Reading only the first" << kMaxGenericIconsBytes
                                 << "bytes of the oversized generic icons file" << fileName;
    char buffer[kMaxLineBytes + 1];
    bool inLongLine = false;
    while (file.pos() < kMaxGenericIconsBytes) {
        const qint64 length = file.readLine(buffer, sizeof buffer);
        if (length <= 0)
            return;
        const bool ends = buffer[length - 1] == '\n';
        // No real line is this long; the whole of one that is, is dropped, not just its head.
        if (!inLongLine && (ends || file.atEnd()))
            addGenericIconsLine(QString::fromLatin1(buffer, int(length)));
        inLongLine = !ends;
    }
}

void ZefIconLoaderGlobalData::addGenericIconsLine(QString line)
{
    if (line.endsWith(QLatin1Char('\n')))
        line.chop(line.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return;
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    QString key = line.left(colon);
    const int slash = key.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        key[slash] = QLatin1Char('-');
    m_genericIcons.insert(key, line.mid(colon + 1));
}

QString ZefIconLoaderGlobalData::genericIconFor(const QString &icon) const
{
    return m_genericIcons.value(icon);
}
