#include "zeficonloaderglobaldata_p.h"

#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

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
    QTextStream stream(&file);
    stream.setCodec("ISO 8859-1");
    QString line;
    while (stream.readLineInto(&line)) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        QString key = line.left(colon);
        const int slash = key.indexOf(QLatin1Char('/'));
        if (slash >= 0)
            key[slash] = QLatin1Char('-');
        m_genericIcons.insert(key, line.mid(colon + 1));
    }
}

QString ZefIconLoaderGlobalData::genericIconFor(const QString &icon) const
{
    return m_genericIcons.value(icon);
}
