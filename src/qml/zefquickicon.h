// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ZEFQUICKICON_H
#define ZEFQUICKICON_H

#include "zefquickiconcolors.h"

#include <zeficonloader.h>

#include <QImage>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqml.h>

#include <array>
#include <optional>

class ZefIconColors;

/// The QML item Icon: a theme icon by name, or a picture file, drawn by the process-wide
/// loader at the window's device-pixel ratio.
///
/// Its implicit size is the current size of its icon group; the picture fills the largest
/// square of the item, centred. The state applies that group's effect, as the image
/// provider's state words do. The item asks the loader for a new picture only when something
/// the picture shows has changed: what it names, the group, the state, its size in device
/// pixels, the colours, or the loader after a change notice.
class ZefQuickIcon : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Icon)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Group group READ group WRITE setGroup NOTIFY groupChanged)
    Q_PROPERTY(IconState iconState READ iconState WRITE setIconState NOTIFY iconStateChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor NOTIFY colorChanged)
    Q_PROPERTY(ZefQuickIconColors *colors READ colors CONSTANT)
    Q_PROPERTY(bool valid READ isValid NOTIFY validChanged)

public:
    /// The icon groups of ZefIconLoader::Group.
    enum Group : int {
        Desktop = ZefIconLoader::Desktop,
        Toolbar = ZefIconLoader::Toolbar,
        MainToolbar = ZefIconLoader::MainToolbar,
        Small = ZefIconLoader::Small,
        Panel = ZefIconLoader::Panel,
        Dialog = ZefIconLoader::Dialog,
    };
    Q_ENUM(Group)
    /// The states of ZefIconLoader::States.
    enum IconState : int {
        Normal = ZefIconLoader::DefaultState,
        Active = ZefIconLoader::ActiveState,
        Disabled = ZefIconLoader::DisabledState,
        Selected = ZefIconLoader::SelectedState,
    };
    Q_ENUM(IconState)

    explicit ZefQuickIcon(QQuickItem *parent = nullptr);
    ~ZefQuickIcon() override;

    /// The theme icon's name; drawn while no source is set.
    QString name() const { return mName; }
    void setName(const QString &name);
    /// A picture file (a local file, a "qrc:" resource, or a URL relative to the QML file)
    /// drawn instead of the name. Other schemes draw nothing, with a warning.
    QUrl source() const { return mSource; }
    void setSource(const QUrl &source);
    /// The icon group: the implicit size and the effects. A value outside Group is refused
    /// with a warning.
    Group group() const { return mGroup; }
    void setGroup(Group group);
    /// The state whose effect the group applies; Selected also recolours stylable icons. A
    /// value outside IconState is refused with a warning.
    IconState iconState() const { return mState; }
    void setIconState(IconState state);
    /// colors.text: the colour of a symbolic icon and of the text of a stylable one.
    QColor color() const { return mColors->text(); }
    void setColor(const QColor &color) { mColors->setText(color); }
    void resetColor() { mColors->resetText(); }
    /// The colours put in place of the palette's; owned by the item.
    ZefQuickIconColors *colors() const { return mColors; }
    /// Whether the name resolves to a file of the theme chain, or the source names a file.
    bool isValid() const { return mValid; }

Q_SIGNALS:
    void nameChanged();
    void sourceChanged();
    void groupChanged();
    void iconStateChanged();
    void colorChanged();
    void validChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
#if QT_VERSION_MAJOR >= 6
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
#else
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
#endif
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;

private:
    /// Everything a picture shows.
    struct Request
    {
        QString mWhat;
        int mGroup = 0;
        int mState = 0;
        int mSide = 0;
        qreal mRatio = 1.0;
        std::array<QColor, ZefQuickIconColors::RoleCount> mColors;
        quint64 mLoaderGeneration = 0;
        bool operator==(const Request &other) const;
    };

    std::optional<Request> currentRequest(ZefIconColors &colors) const;
    QImage draw(const Request &request, const ZefIconColors &colors) const;
    void resolve();
    void loaderRebuilt();
    void updateImplicitSize();

    QString mName;
    QUrl mSource;
    /// The file of mSource, empty when it names none.
    QString mSourceFile;
    Group mGroup = Desktop;
    IconState mState = Normal;
    ZefQuickIconColors *const mColors;
    bool mValid = false;
    quint64 mLoaderGeneration = 0;
    /// What the current picture shows; unset while there is none.
    std::optional<Request> mShown;
    QImage mPicture;
    /// Whether the scene graph has yet to take the picture.
    bool mPictureChanged = false;
};

#endif
