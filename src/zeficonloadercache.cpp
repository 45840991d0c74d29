// The two pixmap caches: their shared key, the in-process cache and the value format of the
// cache shared with the other processes.
#include "zeficonloader_p.h"

#include "zeficontheme.h"

#include <zefshareddatacache.h>

#include <QDataStream>

namespace {

// The value format every process of the desktop reads and writes; never change it alone.
constexpr int kStreamVersion = QDataStream::Qt_4_6;

// The area in pixels, so 22 by 22 costs 485; the added one keeps a null pixmap from costing
// nothing.
int pixmapCost(const QPixmap &pixmap) { return pixmap.width() * pixmap.height() + 1; }

// A square size is written as one number: 22 by 22 gives "22", 22 by 16 gives "22x16".
void appendSize(QString &key, const QSize &size)
{
    key += QString::number(size.width());
    if (size.width() != size.height())
        key += QLatin1Char('x') + QString::number(size.height());
}

// Always eight digits with alpha first, so opaque red gives "ffff0000" and colours can follow each
// other in the key without a separator.
void appendColor(QString &key, const QColor &color)
{
    QChar digits[8];
    uintToHex(color.rgba(), digits);
    key.append(digits, 8);
}

} // namespace

// Fills the buffer from its last digit back, taking the lowest four bits each time. Exactly eight
// characters are written, with leading zeros and no terminator, so the buffer must hold eight.
void uintToHex(quint32 colorData, QChar *buffer)
{
    static const char digits[] = "0123456789abcdef";
    for (int i = 7; i >= 0; --i) {
        buffer[i] = QLatin1Char(digits[colorData & 0xf]);
        colorData >>= 4;
    }
}

QString ZefIconLoaderPrivate::makeCacheKey(const QString &name, ZefIconLoader::Group group,
    const QStringList &overlays, const QSize &size, qreal scale, int state,
    const ZefIconColors &colors) const
{
    QString key;
    key.reserve(96 + name.size());
    key += QLatin1String(group == ZefIconLoader::User ? "$zeficou_" : "$zefico_");
    key += name;
    key += QLatin1Char('_');
    appendSize(key, size);
    key += QLatin1Char('@');
    key += QString::number(scale, 'f', 1);
    key += QLatin1Char('_');
    key += overlays.join(QLatin1Char('_'));
    // A negative group such as NoGroup has no effect settings to ask for, so the state leaves no
    // trace in this part.
    key += group < 0 ? QStringLiteral("noeffect") : mpEffect.fingerprint(group, state);
    key += QLatin1Char('_');
    appendColor(key, colors.text());
    appendColor(key, colors.highlight());
    appendColor(key, colors.highlightedText());
    appendColor(key, colors.background());
    const ZefIconTheme *current = q->theme();
    if (current && current->followsColorScheme() && state == ZefIconLoader::SelectedState)
        key += QLatin1String("_selected");
    return key;
}

void ZefIconLoaderPrivate::insertCachedPixmapWithPath(
    const QString &key, const QPixmap &pixmap, const QString &path)
{
    QByteArray value;
    QDataStream stream(&value, QIODevice::WriteOnly);
    stream.setVersion(kStreamVersion);
    // The path goes before the pixmap; findCachedPixmapWithPath() must read them in the same
    // order.
    stream << path << pixmap;
    if (mIconCache)
        mIconCache->insert(key, value);

    // QCache takes ownership and deletes the entry at once if its cost exceeds the cache's limit.
    mPixmapCache.insert(key, new PixmapWithPath {pixmap, path}, pixmapCost(pixmap));
}

// Tries the in-process cache first, then the shared one. On false, the pixmap and path arguments
// are left untouched.
bool ZefIconLoaderPrivate::findCachedPixmapWithPath(
    const QString &key, QPixmap &pixmap, QString &path)
{
    if (const PixmapWithPath *hit = mPixmapCache.object(key)) {
        path = hit->path;
        pixmap = hit->pixmap;
        return true;
    }

    QByteArray value;
    if (!mIconCache || !mIconCache->find(key, &value) || value.isEmpty())
        return false;
    // Another process wrote these bytes: anything the stream cannot read is a miss.
    QDataStream stream(value);
    stream.setVersion(kStreamVersion);
    QString storedPath;
    stream >> storedPath;
    if (stream.status() != QDataStream::Ok)
        return false;
    QPixmap storedPixmap;
    stream >> storedPixmap;
    if (stream.status() != QDataStream::Ok)
        return false;

    // Assigned only once both reads have succeeded, so a damaged value never hands out a path
    // without its picture.
    pixmap = storedPixmap;
    path = storedPath;
    // Kept in this process too, so the next lookup of the key needs no decoding while the entry
    // stays cached.
    mPixmapCache.insert(
        key, new PixmapWithPath {storedPixmap, storedPath}, pixmapCost(storedPixmap));
    return true;
}
