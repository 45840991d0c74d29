// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficonbutton.h"

#include "widgets/zeficonbutton_p.h"
#include "zeficondialog.h"
#include "zeficonengine.h"

#include "zeflocalizedstring.h"

#include <QFileInfo>

// Lets the user pick an icon through a dialog and shows the choice on the button's face. A click
// runs openDialog(), which passes the stored settings and the current name on; the dialog answers
// with newIconName, and takeNewName() updates the face and emits iconChanged. Most setters only
// store a value, so an open dialog sees it at the next click.
ZefIconButtonPrivate::ZefIconButtonPrivate(ZefIconButton *qq, ZefIconLoader *loader)
    : q(qq)
    , mLoader(loader ? loader : ZefIconLoader::global())
{ }

// Before the button's other children go, and while this record lives: the dialog's connection
// calls into it.
ZefIconButtonPrivate::~ZefIconButtonPrivate() = default;

ZefIconDialog *ZefIconButtonPrivate::dialog()
{
    if (!mDialog) {
        mDialog = std::make_unique<ZefIconDialog>(mLoader, q);
        QObject::connect(mDialog.get(), &ZefIconDialog::newIconName, q,
            [this](const QString &name) { takeNewName(name); });
    }
    return mDialog.get();
}

void ZefIconButtonPrivate::openDialog()
{
    ZefIconDialog *const dlg = dialog();
    // This has to come before showDialog(), since the dialog fills its list on being shown, from
    // the settings it holds then.
    dlg->setup(mGroup, mContext, mStrictIconSize, mIconSize, mUser, false, false);
    dlg->setSelectedIcon(mIcon);
    dlg->showDialog();
}

void ZefIconButtonPrivate::takeNewName(const QString &name)
{
    if (name.isEmpty())
        return;
    q->QPushButton::setIcon(Zef::icon(name, mLoader));
    // Stored before followIconFolder(), which looks this name up, and before the signal, so that a
    // slot calling icon() gets the new name.
    mIcon = name;
    if (mUser)
        followIconFolder();
    Q_EMIT q->iconChanged(name);
}

void ZefIconButtonPrivate::followIconFolder()
{
    const QString path = mLoader->iconPath(mIcon, mGroup, true);
    // Going through dialog() creates the dialog if need be, so in user mode setting an icon by
    // name builds it before any click.
    dialog()->setCustomLocation(QFileInfo(path).absolutePath());
}

ZefIconButton::ZefIconButton(QWidget *parent)
    : ZefIconButton(ZefIconLoader::global(), parent)
{ }

ZefIconButton::ZefIconButton(ZefIconLoader *loader, QWidget *parent)
    : QPushButton(parent)
    , d(new ZefIconButtonPrivate(this, loader))
{
    connect(this, &QPushButton::clicked, this, [this] { d->openDialog(); });
    setToolTip(zefi18ndc(ZEF_GETTEXT_DOMAIN, "@info:tooltip", "Select Icon…").toString());
    QPushButton::setIconSize(QSize(48, 48));
}

ZefIconButton::~ZefIconButton() = default;

void ZefIconButton::setIconType(
    ZefIconLoader::Group group, ZefIconLoader::Context context, bool user)
{
    d->mGroup = group;
    d->mContext = context;
    d->mUser = user;
}

void ZefIconButton::setStrictIconSize(bool b) { d->mStrictIconSize = b; }

bool ZefIconButton::strictIconSize() const { return d->mStrictIconSize; }

void ZefIconButton::setIconSize(int size)
{
    // -1 means that setButtonIconSize() was never called, and the face then follows the dialog's
    // size. After setButtonIconSize(32), setIconSize(64) leaves the face at 32 and changes only
    // the icons listed in the dialog.
    if (d->mButtonIconSize == -1)
        QPushButton::setIconSize(QSize(size, size));
    d->mIconSize = size;
}

int ZefIconButton::iconSize() const { return d->mIconSize; }

void ZefIconButton::setButtonIconSize(int size)
{
    QPushButton::setIconSize(QSize(size, size));
    d->mButtonIconSize = size;
}

int ZefIconButton::buttonIconSize() const { return QPushButton::iconSize().height(); }

void ZefIconButton::setIcon(const QString &icon)
{
    d->mIcon = icon;
    QPushButton::setIcon(Zef::icon(d->mIcon, d->mLoader));
    if (d->mUser)
        d->followIconFolder();
}

// Changes the picture alone: mIcon, and with it icon() and the dialog's preselection, stays as it
// was.
void ZefIconButton::setIcon(const QIcon &icon) { QPushButton::setIcon(icon); }

void ZefIconButton::resetIcon()
{
    d->mIcon.clear();
    QPushButton::setIcon(QIcon());
}

const QString &ZefIconButton::icon() const { return d->mIcon; }
