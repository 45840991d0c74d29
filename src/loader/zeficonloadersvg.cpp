// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Turning an icon file into an image: the colour-scheme rewrite of stylable SVGs, the
// recolouring of symbolic ones and decoding at the device size.
#include "loader/zeficonloader_p.h"

#include "core/zeficonthemes_debug.h"
#include "core/zefpixelbudget_p.h"
#include "render/zefinflatedsvg_p.h"
#include "render/zefsymbolicsvg_p.h"
#include "zeficontheme.h"

#include <zefcompressiondevice.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

bool isCompressedSvg(const QString &path) { return path.endsWith(QLatin1String("svgz")); }

std::unique_ptr<QIODevice> svgDevice(const QString &path)
{
    if (isCompressedSvg(path))
        return std::make_unique<ZefCompressionDevice>(path, ZefCompressionDevice::GZip);
    return std::make_unique<QFile>(path);
}

bool isColorSchemeStyle(const QXmlStreamReader &reader)
{
    return reader.isStartElement() && reader.qualifiedName() == QLatin1String("style")
        && reader.attributes().value(QLatin1String("id")) == QLatin1String("current-color-scheme");
}

// Writes the style element the reader stands on with @p stylesheet as its only content, and
// moves the reader past the element's old content.
void writeStyle(QXmlStreamReader &reader, QXmlStreamWriter &writer, const QString &stylesheet)
{
    writer.writeStartElement(QStringLiteral("style"));
    writer.writeAttributes(reader.attributes());
    writer.writeCharacters(stylesheet);
    writer.writeEndElement();
    // Stopping at the end or an error too, so that a truncated file cannot hold the loop.
    do {
        reader.readNext();
    } while (!reader.isEndElement() && !reader.atEnd() && !reader.hasError());
}

bool readingFailed(const QIODevice &device)
{
    const auto *inflating = qobject_cast<const ZefCompressionDevice *>(&device);
    return inflating && inflating->hasFailed();
}

qint64 pixelsOf(const QSize &size)
{
    return qint64(qMax(size.width(), 0)) * qMax(size.height(), 0);
}

// The pixels the reader will allocate: SVG is rendered straight at the scaled size; any other
// format is decoded at its own size and then scaled, so the larger of the two counts.
qint64 decodedPixels(const QImageReader &reader, const QSize &ownSize)
{
    const QSize scaled = reader.scaledSize();
    if (!scaled.isValid())
        return pixelsOf(ownSize);
    if (reader.format().startsWith("svg"))
        return pixelsOf(scaled);
    return qMax(pixelsOf(ownSize), pixelsOf(scaled));
}

// Most theme SVGs carry no colour-scheme style, and the rewrite cannot change how those render,
// so it is spared them. Bytes that could spell the id in another way (a character reference,
// UTF-16) are rewritten all the same.
bool mayBeStylable(const QByteArray &svg)
{
    return svg.contains("current-color-scheme") || svg.contains('&') || svg.contains('\0');
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The document of a plain or compressed SVG; empty, as for a compressed one, past the size to
// which any icon inflates.
QByteArray svgDocument(const QString &path)
{
    if (isCompressedSvg(path))
        return zefInflatedSvg(path);
    if (QFileInfo(path).size() > ZefCompressionDevice::maxDecompressedSize)
        return QByteArray();
    return fileBytes(path);
}

} // namespace

QByteArray ZefIconLoaderPrivate::processSvg(
    const QString &path, ZefIconLoader::States state, const ZefIconColors &colors) const
{
    const std::unique_ptr<QIODevice> device = svgDevice(path);
    if (!device->open(QIODevice::ReadOnly))
        return QByteArray();
    const QString stylesheet = colors.stylesheet(state);

    QXmlStreamReader reader(device.get());
    QByteArray processed;
    QBuffer buffer(&processed);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::Invalid)
            continue;
        if (isColorSchemeStyle(reader))
            writeStyle(reader, writer, stylesheet);
        else
            writer.writeCurrentToken(reader);
    }
    buffer.close();
    return readingFailed(*device) ? QByteArray() : processed;
}

QImage ZefIconLoaderPrivate::createIconImage(const QString &path, const QSize &size, qreal scale,
    ZefIconLoader::States state, const ZefIconColors &colors)
{
    // A pipe or a device named like an icon would block the reader or never end.
    if (!QFileInfo(path).isFile())
        return QImage();
    QImageReader reader;
    QBuffer buffer;
    const ZefIconTheme *current = q->theme();
    const bool svg = path.endsWith(QLatin1String("svg")) || isCompressedSvg(path);
    // GTK recolours a symbolic icon of any theme, whatever the theme says of colour schemes.
    if (zefIsSymbolicSvg(path)) {
        buffer.setData(zefSymbolicSvg(svgDocument(path), zefSymbolicColors(colors, state)));
        reader.setDevice(&buffer);
    } else if (svg && current && current->followsColorScheme()) {
        const QByteArray plain = isCompressedSvg(path) ? QByteArray() : fileBytes(path);
        buffer.setData(
            plain.isEmpty() || mayBeStylable(plain) ? processSvg(path, state, colors) : plain);
        reader.setDevice(&buffer);
    } else if (isCompressedSvg(path)) {
        buffer.setData(zefInflatedSvg(path));
        reader.setDevice(&buffer);
    } else {
        reader.setFileName(path);
    }
    if (!reader.canRead())
        return QImage();

    const QSize ownSize = reader.size();
    if (!size.isNull()) {
        const QSize target = zefDeviceSize(size, scale);
        // A reader that cannot tell the size reports an invalid one rather than a null one.
        reader.setScaledSize(
            ownSize.isEmpty() ? target : ownSize.scaled(target, Qt::KeepAspectRatio));
    }
    if (decodedPixels(reader, ownSize) > kZefMaxImagePixels) {
        qCDebug(ZEFICONTHEMES) << "Not decoding" << path << "of" << ownSize
                               << "pixels: larger than any icon";
        return QImage();
    }
    return reader.read();
}
