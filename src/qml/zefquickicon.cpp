// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zefquickicon.h"

#include "zefpalettewatcher.h"
#include "zefqml_debug.h"

#include <zeficoncolors.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QtMath>

namespace {

// Flattens the set for Request, which compares it by value. A role missing here could change
// without the item noticing.
std::array<QColor, ZefQuickIconColors::RoleCount> colorsOf(const ZefIconColors &colors)
{
    return {colors.text(), colors.background(), colors.highlight(), colors.highlightedText(),
        colors.positiveText(), colors.neutralText(), colors.negativeText(), colors.activeText()};
}

// The set the loader would take by itself, so that the item sees what a palette change moves.
ZefIconColors paletteColors(const ZefIconLoader *loader)
{
    return ZefIconColors(
        loader->hasCustomPalette() ? loader->customPalette() : QGuiApplication::palette());
}

// A picture file as the loader takes it: a path, or ":" and a resource's path.
QString fileOf(const QUrl &url)
{
    // The resource "qrc:/pics/a.svg" becomes ":/pics/a.svg". Any other scheme gives an empty
    // string, which setSource() warns about and resolve() counts as invalid.
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return QString();
}

// Whole device pixels from the item's corner, so that a picture drawn at its own size maps
// one texel to one pixel wherever the item's corner falls on one.
qreal onDevicePixel(qreal logical, qreal ratio) { return std::round(logical * ratio) / ratio; }

} // namespace

// updatePolish() redraws only when this says the requests differ, so whatever can alter the result
// of draw() has to be compared here. The loader generation tells apart two otherwise equal
// requests made before and after a rebuild.
bool ZefQuickIcon::Request::operator==(const Request &other) const
{
    return mWhat == other.mWhat && mGroup == other.mGroup && mState == other.mState
        && mSide == other.mSide && mRatio == other.mRatio && mColors == other.mColors
        && mLoaderGeneration == other.mLoaderGeneration;
}

ZefQuickIcon::ZefQuickIcon(QQuickItem *parent)
    : QQuickItem(parent)
    , mColors(new ZefQuickIconColors(this))
{
    // Without this flag the scene graph does not call updatePaintNode() and the item stays blank.
    setFlag(ItemHasContents);
    connect(mColors, &ZefQuickIconColors::changed, this, [this] {
        Q_EMIT colorChanged();
        polish();
    });
    if (ZefIconLoader *loader = ZefIconLoader::global())
        connect(
            loader, &ZefIconLoader::iconLoaderSettingsChanged, this, &ZefQuickIcon::loaderRebuilt);
    if (ZefPaletteWatcher *watcher = ZefPaletteWatcher::instance())
        connect(watcher, &ZefPaletteWatcher::paletteChanged, this, [this] { polish(); });
    updateImplicitSize();
}

ZefQuickIcon::~ZefQuickIcon() = default;

void ZefQuickIcon::setName(const QString &name)
{
    if (name == mName)
        return;
    mName = name;
    // Validity is settled before nameChanged goes out, so a handler of that signal already reads
    // the value that belongs to the new name.
    resolve();
    polish();
    Q_EMIT nameChanged();
}

void ZefQuickIcon::setSource(const QUrl &source)
{
    if (source == mSource)
        return;
    mSource = source;
    // A relative URL is resolved against the QML file that made the item. An item created from C++
    // may have no context, and then the URL is taken as it stands.
    QQmlContext *context = qmlContext(this);
    mSourceFile = fileOf(context ? context->resolvedUrl(source) : source);
    if (!source.isEmpty() && mSourceFile.isEmpty())
        qCWarning(ZEFICONTHEMESQML) << "Icon source is neither a file nor a resource:" << source;
    resolve();
    polish();
    Q_EMIT sourceChanged();
}

void ZefQuickIcon::setGroup(Group group)
{
    // QML can pass any integer for an enum, so the range is checked before the value reaches the
    // loader. A rejected value leaves the group as it was and emits nothing.
    if (group < Desktop || group > Dialog) {
        qCWarning(ZEFICONTHEMESQML)
            << "Invalid icon group:" << int(group) << ", should be one of Icon.Group";
        return;
    }
    if (group == mGroup)
        return;
    mGroup = group;
    updateImplicitSize();
    resolve();
    polish();
    Q_EMIT groupChanged();
}

void ZefQuickIcon::setIconState(IconState state)
{
    if (state < Normal || state > Selected) {
        qCWarning(ZEFICONTHEMESQML)
            << "Invalid icon state:" << int(state) << ", should be one of Icon.IconState";
        return;
    }
    if (state == mState)
        return;
    mState = state;
    // The state changes neither which icon is found nor its size, so resolve() and
    // updateImplicitSize() are not needed here.
    polish();
    Q_EMIT iconStateChanged();
}

void ZefQuickIcon::itemChange(ItemChange change, const ItemChangeData &value)
{
    // The window member belongs to a union and is valid only for ItemSceneChange, so the kind of
    // change is tested first. It is null when the item leaves its window, and then there is
    // nothing to draw for.
    if ((change == ItemSceneChange && value.window) || change == ItemDevicePixelRatioHasChanged)
        polish();
    QQuickItem::itemChange(change, value);
}

#if QT_VERSION_MAJOR >= 6
void ZefQuickIcon::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}
#else
void ZefQuickIcon::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChanged(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}
#endif

// Runs on the GUI thread before the next frame, so several property changes in a row end in one
// drawing. Two empty requests compare equal, so an item with nothing to show stays idle. When a
// request becomes empty, the null image makes updatePaintNode() drop the node.
void ZefQuickIcon::updatePolish()
{
    ZefIconColors colors;
    const std::optional<Request> request = currentRequest(colors);
    if (request == mShown)
        return;
    mShown = request;
    mPicture = request ? draw(*request, colors) : QImage();
    mPictureChanged = true;
    update();
}

// With a threaded render loop this runs on the render thread while the GUI thread is blocked,
// which is why the members are read and written here without a lock.
QSGNode *ZefQuickIcon::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    // A new picture gets a new node, which owns its texture and frees it with itself.
    if (mPictureChanged || mPicture.isNull()) {
        delete node;
        node = nullptr;
    }
    mPictureChanged = false;
    if (mPicture.isNull() || !mShown)
        return nullptr;
    auto *imageNode = static_cast<QSGImageNode *>(node);
    if (!imageNode) {
        imageNode = window()->createImageNode();
        imageNode->setTexture(window()->createTextureFromImage(mPicture));
        imageNode->setOwnsTexture(true);
        imageNode->setSourceRect(QRectF(mPicture.rect()));
    }
    const qreal ratio = mShown->mRatio;
    const QSizeF own = QSizeF(mPicture.size()) / ratio;
    // A picture is never enlarged. At ratio 2 a picture of 44 pixels measures 22 units: it keeps
    // that size in an item of 32 and shrinks to 16 in an item of 16.
    const QSizeF drawn = own.width() <= width() && own.height() <= height()
        ? own
        : own.scaled(size(), Qt::KeepAspectRatio);
    // Centred, then moved to a whole device pixel. At ratio 1.5, a width of 25 and a picture 22
    // wide leave 1.5 units, which is 2.25 pixels; that rounds to 2 pixels, or about 1.33 units.
    const QPointF corner(onDevicePixel((width() - drawn.width()) / 2, ratio),
        onDevicePixel((height() - drawn.height()) / 2, ratio));
    imageNode->setRect(QRectF(corner, drawn));
    imageNode->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    return imageNode;
}

std::optional<ZefQuickIcon::Request> ZefQuickIcon::currentRequest(ZefIconColors &colors) const
{
    const ZefIconLoader *loader = ZefIconLoader::global();
    const QString what = mSource.isEmpty() ? mName : mSourceFile;
    // The largest whole square that fits: an item of 40.7 by 22.9 asks for 22.
    const int side = qFloor(qMin(width(), height()));
    if (!loader || !window() || what.isEmpty() || side <= 0)
        return std::nullopt;
    // Palette first, overrides on top, so the request holds the colours in effect. After the early
    // return above, the caller's set is left untouched.
    colors = paletteColors(loader);
    mColors->applyTo(colors);
    Request request;
    request.mWhat = what;
    request.mGroup = mGroup;
    request.mState = mState;
    request.mSide = side;
    request.mRatio = window()->effectiveDevicePixelRatio();
    request.mColors = colorsOf(colors);
    request.mLoaderGeneration = mLoaderGeneration;
    return request;
}

QImage ZefQuickIcon::draw(const Request &request, const ZefIconColors &colors) const
{
    const ZefIconLoader *loader = ZefIconLoader::global();
    if (!loader)
        return QImage();
    qCDebug(ZEFICONTHEMESQML) << "Icon draws" << request.mWhat << "at" << request.mSide << "times"
                              << request.mRatio;
    // Without overrides the loader takes its own colours, as every other icon of the program.
    const std::optional<ZefIconColors> chosen
        = mColors->overridesAny() ? std::optional<ZefIconColors>(colors) : std::nullopt;
    return loader
        ->loadScaledIcon(request.mWhat, ZefIconLoader::Group(request.mGroup), request.mRatio,
            QSize(request.mSide, request.mSide), request.mState, QStringList(), nullptr, true,
            chosen)
        .toImage();
}

void ZefQuickIcon::resolve()
{
    bool valid = false;
    // A source wins over a name even when it cannot be used; the name is no fallback for it.
    // currentRequest() chooses in the same way, so validity and picture speak of the same icon.
    if (!mSource.isEmpty()) {
        valid = !mSourceFile.isEmpty() && QFileInfo(mSourceFile).isFile();
    } else if (!mName.isEmpty()) {
        const ZefIconLoader *loader = ZefIconLoader::global();
        valid = loader && !loader->iconPath(mName, mGroup, true).isEmpty();
    }
    if (valid == mValid)
        return;
    mValid = valid;
    Q_EMIT validChanged();
}

void ZefQuickIcon::loaderRebuilt()
{
    // The same request may now give another picture. The raised count makes it differ from the one
    // shown, so that updatePolish() draws again.
    ++mLoaderGeneration;
    updateImplicitSize();
    resolve();
    polish();
}

void ZefQuickIcon::updateImplicitSize()
{
    const ZefIconLoader *loader = ZefIconLoader::global();
    // Without a loader, or for a negative size, the implicit size is 0. A width or height set on
    // the item takes precedence over it.
    const int side = loader ? qMax(loader->currentSize(ZefIconLoader::Group(mGroup)), 0) : 0;
    setImplicitSize(side, side);
}
