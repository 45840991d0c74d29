// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficondialog.h"
#include "widgets/zeficondialog_p.h"

#include "core/zeficonfile_p.h"
#include "widgets/zeficoncanvasdelegate_p.h"
#include "widgets/zeficondialogmodel_p.h"
#include "zeficonengine.h"

#include <zeflocalizedstring.h>
#include <zefstandardaction.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Runs a dialog that lists icons in a searchable grid and hands back the one chosen. The
// constructor sets the loader, builds the form and wires it up, while the setters mostly just
// record what to list. Each show event then gathers file paths, sorts them and loads them into a
// model, which the grid reads through a filtering proxy. The context combo decides where the paths
// come from and whether a choice is reported as a theme name or as a path. Activating an item,
// pressing OK and picking a file all end in slotOk(), which stores the result, emits it and closes
// the dialog.
constexpr char kDomain[] = ZEF_GETTEXT_DOMAIN;

// uic is told to call this for the form's texts, so that they come from the library's catalogue.
QString zefIconDialogText(const char *text, const char *)
{
    // The second argument, uic's disambiguation text, is ignored; only the source text is looked
    // up.
    return zefi18nd(kDomain, text).toString();
}

// One row of the context combo. The label stays in its source form here and is translated when
// fillContextCombo() adds it.
struct ContextEntry
{
    const char *label;
    ZefIconLoader::Context context;
};

// In the order the user reads them, which is not the order of the enumeration.
constexpr ContextEntry kContexts[] = {
    {ZEF_I18N_NOOP("All"), ZefIconLoader::Any},
    {ZEF_I18N_NOOP("Actions"), ZefIconLoader::Action},
    {ZEF_I18N_NOOP("Applications"), ZefIconLoader::Application},
    {ZEF_I18N_NOOP("Categories"), ZefIconLoader::Category},
    {ZEF_I18N_NOOP("Devices"), ZefIconLoader::Device},
    {ZEF_I18N_NOOP("Emblems"), ZefIconLoader::Emblem},
    {ZEF_I18N_NOOP("Emotes"), ZefIconLoader::Emote},
    {ZEF_I18N_NOOP("Mimetypes"), ZefIconLoader::MimeType},
    {ZEF_I18N_NOOP("Places"), ZefIconLoader::Place},
    {ZEF_I18N_NOOP("Status"), ZefIconLoader::StatusIcon},
};

// Room in the grid for this many lines of wrapped names, and the view's smallest extent.
constexpr int kLineCount = 3;
// Columns and rows set the canvas's minimum size only; a larger dialog can show more.
constexpr int kColumnCount = 6;
constexpr int kRowCount = 3;
constexpr int kGridWidth = 100;

} // namespace

#include "ui_zeficondialog.h"

// The dialog's QDialog base is already constructed when this runs, so the models can take it as
// their parent and are deleted with it.
ZefIconDialogPrivate::ZefIconDialogPrivate(ZefIconDialog *qq)
    : q(qq)
    , mModel(new ZefIconDialogModel(qq))
    , mProxyModel(new QSortFilterProxyModel(qq))
    , mUi(std::make_unique<Ui::IconDialog>())
{
    mProxyModel->setSourceModel(mModel);
    mProxyModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
}

// Defaulted here rather than in the header because the unique_ptr can delete the form only where
// Ui::IconDialog is complete, which is after the generated header above.
ZefIconDialogPrivate::~ZefIconDialogPrivate() = default;

// Needs mLoader to be set already: filling the combo and creating the browse button both use it.
// No icons are loaded here; that waits for the first show.
void ZefIconDialogPrivate::init()
{
    mGroupOrSize = ZefIconLoader::Desktop;
    mContext = ZefIconLoader::Any;
    mUi->setupUi(q);

    // Loading resets the model, while a changed search text inserts or removes proxy rows, so all
    // three signals are needed to keep the placeholder right.
    const auto updatePlaceholder = [this] { updatePlaceholderLabel(); };
    QObject::connect(mProxyModel, &QAbstractItemModel::modelReset, q, updatePlaceholder);
    QObject::connect(mProxyModel, &QAbstractItemModel::rowsInserted, q, updatePlaceholder);
    QObject::connect(mProxyModel, &QAbstractItemModel::rowsRemoved, q, updatePlaceholder);

    QAction *find = ZefStandardAction::create(ZefStandardAction::Find, q);
    QObject::connect(find, &QAction::triggered, q, [this] { mUi->searchLine->setFocus(); });
    q->addAction(find);
    QObject::connect(mUi->searchLine, &QLineEdit::textChanged, q, [this](const QString &text) {
        mProxyModel->setFilterFixedString(text);
        keepCurrentInView();
    });

    fillContextCombo();
    // activated is emitted only for a choice by the user, so setup() and setContext() can move the
    // combo without loading the list. "Other" carries no data and gives -1, which iconPaths()
    // never passes to the loader because it checks the combo first.
    QObject::connect(mUi->contextCombo, QOverload<int>::of(&QComboBox::activated), q, [this] {
        const QVariant context = mUi->contextCombo->currentData();
        mContext = context.isValid() ? context.toInt() : -1;
        showIcons();
    });

    // The view's current delegate is fetched before it is replaced, and the view does not delete
    // it on replacement, so the new delegate can go on drawing through it.
    mUi->canvas->setItemDelegate(
        new ZefIconCanvasDelegate(mUi->canvas, mUi->canvas->itemDelegate()));
    mUi->canvas->setModel(mProxyModel);
    QObject::connect(mUi->canvas, &QAbstractItemView::activated, q, [this] {
        // An activated grid item must win over a file picked earlier, since resultName() prefers
        // mCustom.
        mCustom.clear();
        q->slotOk();
    });

    setUpPlaceholder();
    setUpBrowseButton();
    QObject::connect(mUi->buttonBox, &QDialogButtonBox::accepted, q, &ZefIconDialog::slotOk);
    QObject::connect(mUi->buttonBox, &QDialogButtonBox::rejected, q, &QDialog::reject);
    q->adjustSize();
}

// Contexts for which the loader has nothing are left out, so a combo index does not match an index
// in kContexts; look entries up by their data instead.
void ZefIconDialogPrivate::fillContextCombo()
{
    QComboBox *combo = mUi->contextCombo;
    for (const ContextEntry &entry : kContexts) {
        if (!mLoader->hasContext(entry.context))
            continue;
        combo->addItem(
            ZefLocalizedString(kDomain, nullptr, entry.label).toString(), int(entry.context));
        // "All" is the first table row, so when present it sits at index 0 and its separator
        // belongs at 1.
        if (entry.context == ZefIconLoader::Any)
            combo->insertSeparator(1);
    }
    combo->insertSeparator(combo->count());
    // Added without data on purpose: isSystemIconsContext() recognises this entry by its invalid
    // data. It must also stay last, because setup() finds it by position.
    combo->addItem(zefi18ndc(kDomain, "Other icons", "Other").toString());
    combo->setMaxVisibleItems(combo->count());
    // Measured once all entries are in, so that the fixed size fits the longest label.
    combo->setFixedSize(combo->sizeHint());
}

void ZefIconDialogPrivate::setUpPlaceholder()
{
    auto *layout = new QVBoxLayout(mUi->canvas);
    mPlaceholderLabel = new QLabel();
    QFont font;
    // A font set in pixels reports a point size of -1 and is left unscaled. A 10 point font
    // becomes 13 points.
    if (font.pointSizeF() > 0)
        font.setPointSize(qRound(font.pointSizeF() * 1.3));
    mPlaceholderLabel->setFont(font);
    mPlaceholderLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    mPlaceholderLabel->setWordWrap(true);
    mPlaceholderLabel->setAlignment(Qt::AlignCenter);
    auto *effect = new QGraphicsOpacityEffect(mPlaceholderLabel);
    effect->setOpacity(0.5);
    mPlaceholderLabel->setGraphicsEffect(effect);
    updatePlaceholderLabel();
    layout->addWidget(mPlaceholderLabel, 0, Qt::AlignCenter);
}

void ZefIconDialogPrivate::setUpBrowseButton()
{
    mBrowseButton = new QPushButton(
        Zef::icon(QStringLiteral("folder-open"), mLoader), zefi18nd(kDomain, "Browse…").toString());
    // The help role keeps the dialog open on a click: such a button triggers neither accepted nor
    // rejected.
    mUi->buttonBox->addButton(mBrowseButton, QDialogButtonBox::HelpRole);
    QObject::connect(mBrowseButton, &QPushButton::clicked, q, [this] { browse(); });
}

// Called for each show and each context the user picks, so settings changed in between take effect
// here.
void ZefIconDialogPrivate::showIcons()
{
    QStringList paths = iconPaths();
    std::sort(paths.begin(), paths.end(), zefSortByFileName);

    // A negative value is a size in pixels, so -48 gives 48; a group is resolved to the loader's
    // current size for it.
    const int size = mGroupOrSize < -1 ? -mGroupOrSize
                                       : mLoader->currentSize(ZefIconLoader::Group(mGroupOrSize));
    mUi->canvas->setIconSize(QSize(size, size));
    sizeCanvas(size);
    // Size and ratio go in before load(), because the model renders pixmaps on demand with these
    // values and keeps them until the next load.
    mModel->setIconSize(mUi->canvas->iconSize());
    mModel->setDevicePixelRatio(q->devicePixelRatioF());
    mModel->load(paths);

    // Selecting needs the rows just loaded. The request is dropped whether or not it matched, so
    // later refills leave the selection alone.
    if (!mPendingSelectedIcon.isEmpty()) {
        selectIcon(mPendingSelectedIcon);
        mPendingSelectedIcon.clear();
    }
}

// Theme contexts ask the loader, by exact size or more loosely depending on mStrictIconSize. Under
// "Other" a custom folder takes precedence over the application's own pictures.
QStringList ZefIconDialogPrivate::iconPaths() const
{
    if (isSystemIconsContext()) {
        const auto context = ZefIconLoader::Context(mContext);
        return mStrictIconSize ? mLoader->queryIcons(mGroupOrSize, context)
                               : mLoader->queryIconsByContext(mGroupOrSize, context);
    }
    if (!mCustomLocation.isEmpty())
        return mLoader->queryIconsByDir(mCustomLocation);
    return applicationPictures();
}

// The picture folders belong to the process-wide loader even when the dialog runs on another.
QStringList ZefIconDialogPrivate::applicationPictures() const
{
    QStringList paths;
    const QStringList searchPaths = ZefIconLoader::global()->searchPaths();
    for (const QString &relative : searchPaths) {
        const QStringList folders = QStandardPaths::locateAll(
            QStandardPaths::GenericDataLocation, relative, QStandardPaths::LocateDirectory);
        for (const QString &folder : folders) {
            const QStringList entries
                = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::NoFilter, QDir::Unsorted);
            for (const QString &entry : entries) {
                if (!zefIsGtkSymbolicPng(entry, QString()))
                    paths.append(folder + QLatin1Char('/') + entry);
            }
        }
    }
    return paths;
}

// With 48 pixel icons, a line height of 17 and a margin of 3, a cell is 100 by 48 + 51 + 9 + 3 =
// 111. With a frame width of 1 and a 16 pixel scroll bar, the minimum is 600 + 16 + 2 + 1 = 619
// wide and 333 + 2 + 1 = 336 high.
void ZefIconDialogPrivate::sizeCanvas(int iconSize)
{
    QListView *canvas = mUi->canvas;
    QStyle *style = canvas->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, canvas);
    const int lineHeight = QFontMetrics(canvas->font()).height();
    canvas->setGridSize(
        QSize(kGridWidth, iconSize + kLineCount * lineHeight + kLineCount * margin + 3));

    QStyleOption option;
    option.initFrom(canvas);
    const QSize grid = canvas->gridSize();
    const int frame = 2 * canvas->frameWidth();
    int width
        = kColumnCount * grid.width() + canvas->verticalScrollBar()->sizeHint().width() + frame + 1;
    // Styles that frame only the contents put a gap between frame and scroll bar, which would
    // otherwise be taken from the last column.
    if (style->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, &option, canvas))
        width += style->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, &option, canvas);
    canvas->setMinimumSize(width, kRowCount * grid.height() + frame + 1);
}

// Counts the proxy's rows, not the model's, so a search without matches shows the label too, with
// its own text.
void ZefIconDialogPrivate::updatePlaceholderLabel()
{
    if (mProxyModel->rowCount() > 0) {
        mPlaceholderLabel->hide();
        return;
    }
    mPlaceholderLabel->setText(mUi->searchLine->text().isEmpty()
            ? zefi18nd(kDomain, "No icons in this category").toString()
            : zefi18nd(kDomain, "No icons matching the search").toString());
    mPlaceholderLabel->show();
}

// Searches only the rows that pass the current filter. The name must have the form iconNameOf()
// gives: a base name in a theme context, a full path under "Other".
bool ZefIconDialogPrivate::selectIcon(const QString &iconName)
{
    for (int row = 0; row < mProxyModel->rowCount(); ++row) {
        const QModelIndex index = mProxyModel->index(row, 0);
        if (iconNameOf(index.data(Qt::UserRole).toString()) == iconName) {
            mUi->canvas->setCurrentIndex(index);
            mUi->canvas->scrollTo(index);
            return true;
        }
    }
    return false;
}

// Filtering keeps the view's scroll position, which may now lie past the end of a short list.
void ZefIconDialogPrivate::keepCurrentInView()
{
    const QModelIndex current = mUi->canvas->currentIndex();
    if (current.isValid())
        mUi->canvas->scrollTo(current);
    else
        mUi->canvas->scrollToTop();
}

bool ZefIconDialogPrivate::isSystemIconsContext() const
{
    return mUi->contextCombo->currentData().isValid();
}

// Theme icons are known by name, so that the theme can change; other pictures only by path.
QString ZefIconDialogPrivate::iconNameOf(const QString &path) const
{
    // Only the last suffix is removed, so "a.b.svg" becomes "a.b".
    return isSystemIconsContext() ? QFileInfo(path).completeBaseName() : path;
}

// A browsed file takes precedence over the grid. With no current item the index yields an empty
// path, and the result is empty.
QString ZefIconDialogPrivate::resultName() const
{
    if (!mCustom.isEmpty())
        return mCustom;
    const QString path = mUi->canvas->currentIndex().data(Qt::UserRole).toString();
    return path.isEmpty() ? path : iconNameOf(path);
}

void ZefIconDialogPrivate::setContext(ZefIconLoader::Context context)
{
    mContext = context;
    // The combo stores contexts as int, so the lookup must use int as well. A context without an
    // entry leaves the combo where it was.
    const int entry = mUi->contextCombo->findData(int(context));
    if (entry >= 0)
        mUi->contextCombo->setCurrentIndex(entry);
}

void ZefIconDialogPrivate::browse()
{
    // The file dialog is kept after closing and shown again on the next click; the QPointer turns
    // null if it is destroyed.
    if (mBrowseDialog) {
        mBrowseDialog->show();
        mBrowseDialog->raise();
        return;
    }
    auto *dialog = new QFileDialog(q, zefi18nd(kDomain, "Select Icon").toString(), QString(),
        zefi18nd(
            kDomain, "*.ico *.png *.xpm *.svg *.svgz|Icon Files (*.ico *.png *.xpm *.svg *.svgz)")
            .toString());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(QFileDialog::ExistingFile);
    QObject::connect(dialog, &QFileDialog::fileSelected, q,
        [this](const QString &file) { customFileSelected(file); });
    mBrowseDialog = dialog;
    dialog->show();
}

void ZefIconDialogPrivate::customFileSelected(const QString &file)
{
    if (file.isEmpty())
        return;
    // Must be set before slotOk(), which reads it through resultName().
    mCustom = file;
    if (isSystemIconsContext())
        mCustomLocation = QFileInfo(file).absolutePath();
    q->slotOk();
}

namespace {

/// Refills the dialog's list each time the dialog is shown.
class ShowEventFilter : public QObject
{
public:
    explicit ShowEventFilter(ZefIconDialog *parent)
        : QObject(parent)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            ZefIconDialogPrivate *d
                = ZefIconDialogPrivate::get(static_cast<ZefIconDialog *>(parent()));
            d->showIcons();
            d->mUi->searchLine->setFocus(Qt::OtherFocusReason);
        }
        // The base returns false, so the dialog still handles the event itself.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

ZefIconDialog::ZefIconDialog(QWidget *parent)
    : ZefIconDialog(nullptr, parent)
{ }

ZefIconDialog::ZefIconDialog(ZefIconLoader *loader, QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<ZefIconDialogPrivate>(this))
{
    setModal(true);
    // Has to precede init(), which uses the loader.
    d->mLoader = loader ? loader : ZefIconLoader::global();
    d->init();
    installEventFilter(new ShowEventFilter(this));
}

ZefIconDialog::~ZefIconDialog() = default;

void ZefIconDialog::setup(ZefIconLoader::Group group, ZefIconLoader::Context context,
    bool strictIconSize, int iconSize, bool user, bool lockUser, bool lockCustomDir)
{
    // Group and size share one field: an iconSize of 48 is stored as -48, and 0 means the group
    // decides, with NoGroup replaced by Small.
    if (iconSize != 0)
        d->mGroupOrSize = -iconSize;
    else
        d->mGroupOrSize = group == ZefIconLoader::NoGroup ? ZefIconLoader::Small : group;
    d->mStrictIconSize = strictIconSize;
    d->mLockUser = lockUser;
    d->mLockCustomDir = lockCustomDir;

    QComboBox *combo = d->mUi->contextCombo;
    // "Other" is the last entry. Moving the combo is enough, because iconPaths() looks at the
    // combo before it uses mContext.
    if (user)
        combo->setCurrentIndex(combo->count() - 1);
    else
        d->setContext(context);
    combo->setEnabled(!(user && lockUser));

    // The cast relies on QComboBox's default model being a QStandardItemModel. Disabling the item
    // keeps the user from choosing "Other" while the rest of the combo stays usable.
    auto *entries = static_cast<QStandardItemModel *>(combo->model());
    QStandardItem *other = entries->item(entries->rowCount() - 1);
    other->setFlags(
        lockUser ? other->flags() & ~Qt::ItemIsEnabled : other->flags() | Qt::ItemIsEnabled);
    d->mBrowseButton->setVisible(!lockCustomDir && !(user && lockUser));
}

void ZefIconDialog::setStrictIconSize(bool b) { d->mStrictIconSize = b; }

bool ZefIconDialog::strictIconSize() const { return d->mStrictIconSize; }

void ZefIconDialog::setIconSize(int size) { d->mGroupOrSize = -size; }

int ZefIconDialog::iconSize() const { return d->mGroupOrSize < 0 ? -d->mGroupOrSize : 0; }

void ZefIconDialog::setCustomLocation(const QString &location) { d->mCustomLocation = location; }

// Takes effect at the next refill, when showIcons() looks for the name among the loaded rows.
void ZefIconDialog::setSelectedIcon(const QString &iconName) { d->mPendingSelectedIcon = iconName; }

QString ZefIconDialog::selectedIcon() const { return d->mSelectedIcon; }

// Blocks until the dialog closes. The old choice is cleared first, so after a cancel
// selectedIcon() is empty, as is the returned name.
QString ZefIconDialog::openDialog()
{
    d->mSelectedIcon.clear();
    if (exec() != QDialog::Accepted)
        return QString();
    return d->resultName();
}

// Returns at once; the caller gets the choice from newIconName or, afterwards, from
// selectedIcon().
void ZefIconDialog::showDialog()
{
    d->mSelectedIcon.clear();
    setModal(false);
    show();
}

QString ZefIconDialog::getIcon(ZefIconLoader::Group group, ZefIconLoader::Context context,
    bool strictIconSize, int iconSize, bool user, QWidget *parent, const QString &title)
{
    ZefIconDialog dialog(parent);
    dialog.setup(group, context, strictIconSize, iconSize, user, false, false);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    return dialog.openDialog();
}

// The choice is stored before the signal goes out, so a connected slot can already read it from
// selectedIcon(). The name is empty when nothing was chosen, and the signal is emitted even then.
void ZefIconDialog::slotOk()
{
    const QString name = d->resultName();
    d->mSelectedIcon = name;
    Q_EMIT newIconName(name);
    QDialog::accept();
}
