// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Writes the binary seeds of the fuzzers into <folder>/<fuzzer>/: images in each format the
// loader reads, gzip streams, values and a whole file of the shared cache, all written by the
// library or by Qt rather than kept as opaque files.
#include "zeffuzzenvironment.h"

#include "loader/zeficonloader_p.h"
#include <zeficonloader.h>
#include <zefshareddatacache.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <zlib.h>

#include <cstdio>

namespace {

// Set once by main() before the first seed is written; writeSeed() builds each path from it.
QString sOut;

// The fuzzer's name becomes the subfolder. An existing file of the same name is overwritten. A
// failed or short write is reported on stderr, and the remaining seeds are still written.
void writeSeed(const char *fuzzer, const QString &name, const QByteArray &bytes)
{
    const QString folder = sOut + QLatin1Char('/') + QLatin1String(fuzzer);
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
}

QByteArray gzip(const QByteArray &plain)
{
    z_stream stream = {};
    // 15 window bits plus 16: a gzip header and trailer.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() gives the largest possible output, so the single Z_FINISH call below has room
    // to complete; the buffer is then cut to the bytes really produced.
    QByteArray out(int(deflateBound(&stream, uLong(plain.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Drawn in ARGB32 because QPainter cannot paint on formats such as Indexed8, then converted. The
// picture has clear corners, a half-transparent fill and the default pen's opaque outline, so
// alpha takes several values.
QImage sampleImage(QImage::Format format, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(QColor(200, 40, 90, 180));
    painter.drawEllipse(1, 1, size - 2, size - 2);
    painter.end();
    return image.convertToFormat(format);
}

// Returns the encoded file as bytes; they stay empty when Qt has no writer for the format.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The fill is currentColor, which the path takes from its class in the style sheet, so changing
// that sheet alone changes the picture's colour.
QByteArray stylableSvg()
{
    return QByteArrayLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
        "<style id=\"current-color-scheme\" type=\"text/css\">"
        ".ColorScheme-Text { color:#232629; }</style>"
        "<path class=\"ColorScheme-Text\" style=\"fill:currentColor\" d=\"M2 2h12v12H2z\"/>"
        "</svg>\n");
}

// The image fuzzer's header: extension choice, width, height, scale, state, then the effects'
// strength (0.5 as a float) and two colours.
QByteArray imageSeed(quint8 choice, const QByteArray &file)
{
    // The lengths are explicit because the bytes contain zeros, at which a plain C string would
    // end. The header is 1 + 4 + 12 = 17 bytes: 0x10 0x10 is 16 by 16, and 3f 00 00 00, high byte
    // first, is 0.5.
    return QByteArray(1, char(choice)) + QByteArray("\x10\x10\x00\x00", 4)
        + QByteArray("\x3f\x00\x00\x00\xff\x20\x80\xc0\x80\xff\xff\xff", 12) + file;
}

void writeImageSeeds()
{
    writeSeed("zefimagefuzzer", QStringLiteral("argb.png"),
        imageSeed(0, encoded(sampleImage(QImage::Format_ARGB32, 16), "PNG")));
    // The pixel format decides the kind of PNG written: 16 bits per channel here, then palette,
    // grey and one-bit images.
    writeSeed("zefimagefuzzer", QStringLiteral("rgba64.png"),
        imageSeed(0, encoded(sampleImage(QImage::Format_RGBA64, 8), "PNG")));
    writeSeed("zefimagefuzzer", QStringLiteral("indexed.png"),
        imageSeed(0, encoded(sampleImage(QImage::Format_Indexed8, 8), "PNG")));
    writeSeed("zefimagefuzzer", QStringLiteral("gray.png"),
        imageSeed(0, encoded(sampleImage(QImage::Format_Grayscale8, 8), "PNG")));
    writeSeed("zefimagefuzzer", QStringLiteral("mono.png"),
        imageSeed(0, encoded(sampleImage(QImage::Format_Mono, 8), "PNG")));
    writeSeed("zefimagefuzzer", QStringLiteral("plain.svg"), imageSeed(1, stylableSvg()));
    // 0x81 is choice 1 with the top bit set; the file is the same as in plain.svg, so the two
    // seeds differ in that bit alone.
    writeSeed("zefimagefuzzer", QStringLiteral("recoloured.svg"), imageSeed(0x81, stylableSvg()));
    writeSeed(
        "zefimagefuzzer", QStringLiteral("compressed.svgz"), imageSeed(0x82, gzip(stylableSvg())));
    writeSeed("zefimagefuzzer", QStringLiteral("icon.xpm"),
        imageSeed(3, encoded(sampleImage(QImage::Format_Indexed8, 8), "XPM")));
    writeSeed("zefimagefuzzer", QStringLiteral("icon.ico"),
        imageSeed(4, encoded(sampleImage(QImage::Format_ARGB32, 16), "ICO")));
}

void writeGzipSeeds()
{
    // The fuzzer takes the first two bytes, high byte first, and adds 1 to get its chunk size: 01
    // 00 gives 257.
    writeSeed("zefcompressionfuzzer", QStringLiteral("svg.gz"),
        QByteArray("\x01\x00", 2) + gzip(stylableSvg()));
    // Chunks of 8 bytes over two members of 6 plain bytes each, so the first read can span the
    // boundary between them.
    writeSeed("zefcompressionfuzzer", QStringLiteral("two-members.gz"),
        QByteArray("\x00\x07", 2) + gzip("first ") + gzip("second"));
    writeSeed(
        "zefcompressionfuzzer", QStringLiteral("empty.gz"), QByteArray("\x00\x01", 2) + gzip(""));
    writeSeed("zefsvgfuzzer", QStringLiteral("compressed.svgz"),
        QByteArray(9, '\x80') + gzip(stylableSvg()));
}

// Values as the loader stores them, read back raw through a second handle of its cache, and
// then the cache's whole file.
void writeCacheSeeds()
{
    {
        ZefIconLoader loader(QStringLiteral("zeffuzz"));
        ZefIconLoaderCaches &caches = ZefIconLoaderPrivate::get(&loader)->mCaches;
        // Only the values count here: each is shared under the seed's name.
        const auto store = [&caches](const char *name, const QPixmap &pixmap, const QString &path) {
            caches.insert(QLatin1String(name), QLatin1String(name), pixmap, path);
        };
        // At 4 bytes a pixel, the three pictures hold 1024, 9216 and 102400 bytes.
        store("stored", QPixmap::fromImage(sampleImage(QImage::Format_ARGB32, 16)),
            QStringLiteral("/usr/share/icons/hicolor/16x16/apps/zef.png"));
        store("deflated", QPixmap::fromImage(sampleImage(QImage::Format_ARGB32, 48)), QString());
        store("large", QPixmap::fromImage(sampleImage(QImage::Format_ARGB32, 160)), QString());
        store("null", QPixmap(), QStringLiteral("/x"));
        ZefSharedDataCache cache(QStringLiteral("icon-cache"), 0);
        for (const char *key : {"stored", "deflated", "large", "null"}) {
            QByteArray value;
            // A value that is not found simply yields no seed.
            if (cache.find(QLatin1String(key), &value))
                writeSeed("zefcachevaluefuzzer", QLatin1String(key), value);
        }
    }
    // Name and size match what the cache file fuzzer opens, and the next two keys are ones it
    // looks up, so its finds can hit.
    ZefSharedDataCache cache(QStringLiteral("zeffuzz"), 256 * 1024);
    cache.insert(QStringLiteral("zef-app_16"), QByteArray(100, 'a'));
    cache.insert(QStringLiteral("zef-open_22"), QByteArray(5000, 'b'));
    // 600 characters exceed LMDB's default key limit of 511 bytes.
    cache.insert(QString(600, QLatin1Char('k')), QByteArrayLiteral("hashed key"));
    QFile file(zefFuzzCacheFolder() + QLatin1String("/zeffuzz.lmdb"));
    if (file.open(QIODevice::ReadOnly))
        writeSeed("zefcachefilefuzzer", QStringLiteral("three-entries.lmdb"), file.readAll());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    sOut = QFile::decodeName(argv[1]);
    // Has to come before the seeds: QPixmap needs the application object, and the caches must open
    // in the temporary folder instead of the user's own.
    zefFuzzSetUp();
    writeImageSeeds();
    writeGzipSeeds();
    writeCacheSeeds();
    return 0;
}
