// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The two pixmap caches: their shared key, the in-process cache and the value format of the
// cache shared with the other processes.
#include "cache/zeficonloadercache_p.h"

#include "cache/zeficonpngstream_p.h"
#include "core/zefpixelbudget_p.h"
#include "zeficoncolors.h"
#include "zeficoneffect.h"
#include "zeficontheme.h"

#include <zefshareddatacache.h>

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImageReader>
#include <QVarLengthArray>
#include <QtEndian>

#include <sys/stat.h>

namespace {

// The value format every process of the desktop reads and writes; never change it alone.
constexpr int kStreamVersion = QDataStream::Qt_4_6;

int pixmapCost(const QPixmap &pixmap) { return pixmap.width() * pixmap.height() + 1; }

// Keys are built for every request, so they are written into one buffer and copied once.
using KeyBuffer = QVarLengthArray<QChar, 256>;

void appendText(KeyBuffer &key, const QString &text) { key.append(text.constData(), text.size()); }

void appendLatin1(KeyBuffer &key, const char *text)
{
    while (*text)
        key.append(QLatin1Char(*text++));
}

void appendNumber(KeyBuffer &key, int value)
{
    if (value < 0) {
        appendText(key, QString::number(value));
        return;
    }
    QChar digits[10];
    int count = 0;
    do {
        digits[count++] = QLatin1Char(char('0' + value % 10));
        value /= 10;
    } while (value > 0);
    while (count > 0)
        key.append(digits[--count]);
}

void appendSize(KeyBuffer &key, const QSize &size)
{
    appendNumber(key, size.width());
    if (size.width() != size.height()) {
        key.append(QLatin1Char('x'));
        appendNumber(key, size.height());
    }
}

// The same text as QString::number(scale, 'f', 1), quicker for the usual whole and half scales.
void appendScale(KeyBuffer &key, qreal scale)
{
    const qreal tenths = scale * 10;
    if (tenths >= 0 && tenths < 10000 && tenths == qreal(int(tenths))) {
        appendNumber(key, int(tenths) / 10);
        key.append(QLatin1Char('.'));
        key.append(QLatin1Char(char('0' + int(tenths) % 10)));
    } else {
        appendText(key, QString::number(scale, 'f', 1));
    }
}

void appendColor(KeyBuffer &key, const QColor &color)
{
    QChar digits[8];
    uintToHex(color.rgba(), digits);
    key.append(digits, 8);
}

void writePixmap(QDataStream &stream, const QPixmap &pixmap)
{
    if (pixmap.isNull() || qint64(pixmap.width()) * pixmap.height() > kZefStoredPngMaxPixels) {
        stream << pixmap;
        return;
    }
    // What Qt writes for a pixmap: a non-null marker, then a PNG image.
    const QByteArray png = zefStoredPng(pixmap.toImage());
    stream << qint32(1);
    stream.writeRawData(png.constData(), png.size());
}

void (*sDecodeHook)(const QSize &stored) = nullptr;

// The renderer fits a picture into the device pixels of the request, keeping its aspect: one
// side fills them and the other does not exceed them. A null or invalid size keeps the
// picture's own.
bool fitsRequest(const QSize &stored, const QSize &size, qreal scale)
{
    if (size.isNull() || !size.isValid())
        return true;
    const QSize box = zefDeviceSize(size, scale);
    return (stored.width() == box.width() && stored.height() <= box.height())
        || (stored.height() == box.height() && stored.width() <= box.width());
}

// Values larger than the library's own PNGs were written by Qt's writer: a PNG, and nothing
// else is handed to Qt's reader.
bool readWithQt(const QByteArray &value, qint64 at, const QSize &stored, QImage *image)
{
    QBuffer buffer;
    buffer.setData(QByteArray::fromRawData(value.constData() + at, int(value.size() - at)));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    if (reader.size() != stored)
        return false;
    *image = reader.read();
    return image->size() == stored;
}

// What Qt writes for a pixmap: a marker, zero for a null pixmap, then a PNG image. The size in
// the PNG's header decides before any decoding: another process wrote these bytes, and a few
// hundred kilobytes can hold a picture of gigabytes.
bool readPixmap(
    QDataStream &stream, const QByteArray &value, const QSize &size, qreal scale, QPixmap *pixmap)
{
    const qint64 at = stream.device()->pos();
    if (value.size() - at < 4)
        return false;
    if (qFromBigEndian<qint32>(value.constData() + at) == 0) {
        *pixmap = QPixmap();
        return true;
    }
    const qint64 pngAt = at + 4;
    const QSize stored = zefPngSize(value, pngAt);
    if (stored.isEmpty() || !fitsRequest(stored, size, scale)
        || !zefWithinPixelBudget(stored.width(), stored.height()))
        return false;
    if (sDecodeHook)
        sDecodeHook(stored);
    QImage image;
    if (!zefReadStoredPng(value, pngAt, &image) && !readWithQt(value, pngAt, stored, &image))
        return false;
    *pixmap = QPixmap::fromImage(image);
    return true;
}

} // namespace

bool zefReadCacheValue(
    const QByteArray &value, const QSize &size, qreal scale, QString *path, QPixmap *pixmap)
{
    if (value.isEmpty())
        return false;
    // Another process wrote these bytes: anything the stream cannot read is a miss.
    QDataStream stream(value);
    stream.setVersion(kStreamVersion);
    QString storedPath;
    stream >> storedPath;
    if (stream.status() != QDataStream::Ok)
        return false;
    QPixmap storedPixmap;
    if (!readPixmap(stream, value, size, scale, &storedPixmap))
        return false;
    *path = storedPath;
    *pixmap = storedPixmap;
    return true;
}

void zefSetCacheValueDecodeHookForTests(void (*hook)(const QSize &stored)) { sDecodeHook = hook; }

void uintToHex(quint32 colorData, QChar *buffer)
{
    static const char digits[] = "0123456789abcdef";
    for (int i = 7; i >= 0; --i) {
        buffer[i] = QLatin1Char(digits[colorData & 0xf]);
        colorData >>= 4;
    }
}

ZefIconLoaderCaches::ZefIconLoaderCaches() = default;

ZefIconLoaderCaches::~ZefIconLoaderCaches() = default;

QString ZefIconLoaderCaches::makeCacheKey(const QString &name, ZefIconLoader::Group group,
    const QStringList &overlays, const QSize &size, qreal scale, int state,
    const ZefIconColors &colors, const ZefIconEffect &effect, Qt::LayoutDirection direction)
{
    KeyBuffer key;
    appendLatin1(key, group == ZefIconLoader::User ? "$zeficou_" : "$zefico_");
    appendText(key, name);
    key.append(QLatin1Char('_'));
    appendSize(key, size);
    key.append(QLatin1Char('@'));
    appendScale(key, scale);
    key.append(QLatin1Char('_'));
    for (int i = 0; i < overlays.size(); ++i) {
        if (i > 0)
            key.append(QLatin1Char('_'));
        appendText(key, overlays.at(i));
    }
    if (group < 0)
        appendLatin1(key, "noeffect");
    else
        appendText(key, effect.fingerprint(group, state));
    key.append(QLatin1Char('_'));
    appendColor(key, colors.text());
    appendColor(key, colors.highlight());
    appendColor(key, colors.highlightedText());
    appendColor(key, colors.background());
    // The colours a symbolic icon's classes are drawn in.
    appendColor(key, colors.positiveText());
    appendColor(key, colors.neutralText());
    appendColor(key, colors.negativeText());
    // Symbolic icons are drawn in the highlighted text colour when selected, in any theme.
    if (state == ZefIconLoader::SelectedState)
        appendLatin1(key, "_selected");
    if (direction == Qt::RightToLeft)
        appendLatin1(key, "_rtl");
    return QString(key.constData(), key.size());
}

QString ZefIconLoaderCaches::sharedKey(
    const QString &key, const QString &path, const ZefIconTheme *theme)
{
    KeyBuffer shared;
    // Qt 5 and Qt 6 programs share the cache but draw the same file differently (their SVG
    // renderers and scalers may differ), so each reads back only what its own Qt drew.
    appendLatin1(shared, "qt" QT_STRINGIFY(QT_VERSION_MAJOR) "|");
    appendText(shared, key);
    shared.append(QLatin1Char('|'));
    // The current theme decides whether a stylable SVG is recoloured.
    if (theme) {
        appendText(shared, theme->internalName());
        appendLatin1(shared, theme->followsColorScheme() ? "+c" : "-c");
    }
    shared.append(QLatin1Char('|'));
    if (path.isEmpty()) {
        appendLatin1(shared, "none");
        return QString(shared.constData(), shared.size());
    }
    // Another program's resources may hold another picture under the same name.
    if (path.startsWith(QLatin1Char(':')))
        return QString();
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QString();
    appendText(shared, path);
    for (const quint64 part : {quint64(info.st_dev), quint64(info.st_ino), quint64(info.st_size),
             quint64(info.st_mtim.tv_sec), quint64(info.st_mtim.tv_nsec)}) {
        shared.append(QLatin1Char(':'));
        appendText(shared, QString::number(part, 16));
    }
    return QString(shared.constData(), shared.size());
}

void ZefIconLoaderCaches::insert(
    const QString &key, const QString &sharedKey, const QPixmap &pixmap, const QString &path)
{
    if (mIconCache && !sharedKey.isEmpty()) {
        QByteArray value;
        QDataStream stream(&value, QIODevice::WriteOnly);
        stream.setVersion(kStreamVersion);
        stream << path;
        writePixmap(stream, pixmap);
        mIconCache->insert(sharedKey, value);
    }
    keepInProcess(key, pixmap, path);
}

void ZefIconLoaderCaches::keepInProcess(
    const QString &key, const QPixmap &pixmap, const QString &path)
{
    mPixmapCache.insert(key, new PixmapWithPath {pixmap, path}, pixmapCost(pixmap));
}

bool ZefIconLoaderCaches::findInProcess(const QString &key, QPixmap &pixmap, QString &path)
{
    const PixmapWithPath *hit = mPixmapCache.object(key);
    if (!hit)
        return false;
    path = hit->path;
    pixmap = hit->pixmap;
    return true;
}

bool ZefIconLoaderCaches::findShared(
    const QString &sharedKey, const QSize &size, qreal scale, QPixmap &pixmap, QString &path)
{
    QByteArray value;
    if (sharedKey.isEmpty() || !mIconCache || !mIconCache->find(sharedKey, &value))
        return false;
    QString storedPath;
    QPixmap storedPixmap;
    if (!zefReadCacheValue(value, size, scale, &storedPath, &storedPixmap))
        return false;

    pixmap = storedPixmap;
    path = storedPath;
    return true;
}
