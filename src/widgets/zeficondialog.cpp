// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeficondialog.h"
#include "widgets/zeficondialog_p.h"

#include "widgets/zeficoncanvasdelegate_p.h"
#include "widgets/zeficondialogmodel_p.h"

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

constexpr char kDomain[] = "zeficonthemes5";

// uic is told to call this for the form's texts, so that they come from the library's catalogue.
QString zefIconDialogText(const char *text, const char *)
{
    return zefi18nd(kDomain, text).toString();
}

struct ContextEntry
{
    const char *label;
    ZefIconLoader::Context context;
};

// In the order the user reads them, which is not the order of the enumeration.
constexpr ContextEntry kContexts[] = {
    {"All", ZefIconLoader::Any},
    {"Actions", ZefIconLoader::Action},
    {"Applications", ZefIconLoader::Application},
    {"Categories", ZefIconLoader::Category},
    {"Devices", ZefIconLoader::Device},
    {"Emblems", ZefIconLoader::Emblem},
    {"Emotes", ZefIconLoader::Emote},
    {"Mimetypes", ZefIconLoader::MimeType},
    {"Places", ZefIconLoader::Place},
    {"Status", ZefIconLoader::StatusIcon},
};

// Room in the grid for this many lines of wrapped names, and the view's smallest extent.
constexpr int lineCount = 3;
constexpr int columnCount = 6;
constexpr int rowCount = 3;
constexpr int kGridWidth = 100;

} // namespace

#include "ui_zeficondialog.h"

ZefIconDialogPrivate::ZefIconDialogPrivate(ZefIconDialog *qq)
    : q(qq)
    , model(new ZefIconDialogModel(qq))
    , proxyModel(new QSortFilterProxyModel(qq))
    , ui(std::make_unique<Ui::IconDialog>())
{
    proxyModel->setSourceModel(model);
    proxyModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
}

ZefIconDialogPrivate::~ZefIconDialogPrivate() = default;

void ZefIconDialogPrivate::init()
{
    mGroupOrSize = ZefIconLoader::Desktop;
    mContext = ZefIconLoader::Any;
    ui->setupUi(q);

    const auto updatePlaceholder = [this] { updatePlaceholderLabel(); };
    QObject::connect(proxyModel, &QAbstractItemModel::modelReset, q, updatePlaceholder);
    QObject::connect(proxyModel, &QAbstractItemModel::rowsInserted, q, updatePlaceholder);
    QObject::connect(proxyModel, &QAbstractItemModel::rowsRemoved, q, updatePlaceholder);

    QAction *find = ZefStandardAction::create(ZefStandardAction::Find, q);
    QObject::connect(find, &QAction::triggered, q, [this] { ui->searchLine->setFocus(); });
    q->addAction(find);
    QObject::connect(ui->searchLine, &QLineEdit::textChanged, proxyModel,
        &QSortFilterProxyModel::setFilterFixedString);

    fillContextCombo();
    QObject::connect(ui->contextCombo, QOverload<int>::of(&QComboBox::activated), q, [this] {
        const QVariant context = ui->contextCombo->currentData();
        mContext = context.isValid() ? context.toInt() : -1;
        showIcons();
    });

    ui->canvas->setItemDelegate(new ZefIconCanvasDelegate(ui->canvas, ui->canvas->itemDelegate()));
    ui->canvas->setModel(proxyModel);
    QObject::connect(ui->canvas, &QAbstractItemView::activated, q, [this] {
        custom.clear();
        q->slotOk();
    });

    setUpPlaceholder();
    setUpBrowseButton();
    QObject::connect(ui->buttonBox, &QDialogButtonBox::accepted, q, &ZefIconDialog::slotOk);
    QObject::connect(ui->buttonBox, &QDialogButtonBox::rejected, q, &QDialog::reject);
    q->adjustSize();
}

void ZefIconDialogPrivate::fillContextCombo()
{
    QComboBox *combo = ui->contextCombo;
    for (const ContextEntry &entry : kContexts) {
        if (!mpLoader->hasContext(entry.context))
            continue;
        combo->addItem(
            ZefLocalizedString(kDomain, nullptr, entry.label).toString(), int(entry.context));
        if (entry.context == ZefIconLoader::Any)
            combo->insertSeparator(1);
    }
    combo->insertSeparator(combo->count());
    combo->addItem(zefi18ndc(kDomain, "Other icons", "Other").toString());
    combo->setMaxVisibleItems(combo->count());
    combo->setFixedSize(combo->sizeHint());
}

void ZefIconDialogPrivate::setUpPlaceholder()
{
    auto *layout = new QVBoxLayout(ui->canvas);
    placeholderLabel = new QLabel();
    QFont font;
    if (font.pointSizeF() > 0)
        font.setPointSize(qRound(font.pointSizeF() * 1.3));
    placeholderLabel->setFont(font);
    placeholderLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    placeholderLabel->setWordWrap(true);
    placeholderLabel->setAlignment(Qt::AlignCenter);
    auto *effect = new QGraphicsOpacityEffect(placeholderLabel);
    effect->setOpacity(0.5);
    placeholderLabel->setGraphicsEffect(effect);
    updatePlaceholderLabel();
    layout->addWidget(placeholderLabel, 0, Qt::AlignCenter);
}

void ZefIconDialogPrivate::setUpBrowseButton()
{
    browseButton = new QPushButton(
        QIcon::fromTheme(QStringLiteral("folder-open")), zefi18nd(kDomain, "Browse…").toString());
    ui->buttonBox->addButton(browseButton, QDialogButtonBox::HelpRole);
    QObject::connect(browseButton, &QPushButton::clicked, q, [this] { browse(); });
}

void ZefIconDialogPrivate::showIcons()
{
    QStringList paths = iconPaths();
    std::sort(paths.begin(), paths.end(), sortByFileName);

    const int size = mGroupOrSize < -1 ? -mGroupOrSize
                                       : mpLoader->currentSize(ZefIconLoader::Group(mGroupOrSize));
    ui->canvas->setIconSize(QSize(size, size));
    sizeCanvas(size);
    model->setIconSize(ui->canvas->iconSize());
    model->setDevicePixelRatio(q->devicePixelRatioF());
    model->load(paths);

    if (!pendingSelectedIcon.isEmpty()) {
        selectIcon(pendingSelectedIcon);
        pendingSelectedIcon.clear();
    }
}

QStringList ZefIconDialogPrivate::iconPaths() const
{
    if (isSystemIconsContext()) {
        const auto context = ZefIconLoader::Context(mContext);
        return m_bStrictIconSize ? mpLoader->queryIcons(mGroupOrSize, context)
                                 : mpLoader->queryIconsByContext(mGroupOrSize, context);
    }
    if (!customLocation.isEmpty())
        return mpLoader->queryIconsByDir(customLocation);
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
            for (const QString &entry : entries)
                paths.append(folder + QLatin1Char('/') + entry);
        }
    }
    return paths;
}

void ZefIconDialogPrivate::sizeCanvas(int iconSize)
{
    QListView *canvas = ui->canvas;
    QStyle *style = canvas->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, canvas);
    const int lineHeight = QFontMetrics(canvas->font()).height();
    canvas->setGridSize(
        QSize(kGridWidth, iconSize + lineCount * lineHeight + lineCount * margin + 3));

    QStyleOption option;
    option.initFrom(canvas);
    const QSize grid = canvas->gridSize();
    const int frame = 2 * canvas->frameWidth();
    int width
        = columnCount * grid.width() + canvas->verticalScrollBar()->sizeHint().width() + frame + 1;
    if (style->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, &option, canvas))
        width += style->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, &option, canvas);
    canvas->setMinimumSize(width, rowCount * grid.height() + frame + 1);
}

void ZefIconDialogPrivate::updatePlaceholderLabel()
{
    if (proxyModel->rowCount() > 0) {
        placeholderLabel->hide();
        return;
    }
    placeholderLabel->setText(ui->searchLine->text().isEmpty()
            ? zefi18nd(kDomain, "No icons in this category").toString()
            : zefi18nd(kDomain, "No icons matching the search").toString());
    placeholderLabel->show();
}

bool ZefIconDialogPrivate::selectIcon(const QString &iconName)
{
    for (int row = 0; row < proxyModel->rowCount(); ++row) {
        const QModelIndex index = proxyModel->index(row, 0);
        if (iconNameOf(index.data(Qt::UserRole).toString()) == iconName) {
            ui->canvas->setCurrentIndex(index);
            ui->canvas->scrollTo(index);
            return true;
        }
    }
    return false;
}

bool ZefIconDialogPrivate::isSystemIconsContext() const
{
    return ui->contextCombo->currentData().isValid();
}

// Theme icons are known by name, so that the theme can change; other pictures only by path.
QString ZefIconDialogPrivate::iconNameOf(const QString &path) const
{
    return isSystemIconsContext() ? QFileInfo(path).completeBaseName() : path;
}

QString ZefIconDialogPrivate::resultName() const
{
    if (!custom.isEmpty())
        return custom;
    const QString path = ui->canvas->currentIndex().data(Qt::UserRole).toString();
    return path.isEmpty() ? path : iconNameOf(path);
}

void ZefIconDialogPrivate::setContext(ZefIconLoader::Context context)
{
    mContext = context;
    const int entry = ui->contextCombo->findData(int(context));
    if (entry >= 0)
        ui->contextCombo->setCurrentIndex(entry);
}

void ZefIconDialogPrivate::browse()
{
    if (browseDialog) {
        browseDialog->show();
        browseDialog->raise();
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
    browseDialog = dialog;
    dialog->show();
}

void ZefIconDialogPrivate::customFileSelected(const QString &file)
{
    if (file.isEmpty())
        return;
    custom = file;
    if (isSystemIconsContext())
        customLocation = QFileInfo(file).absolutePath();
    q->slotOk();
}

ShowEventFilter::ShowEventFilter(ZefIconDialog *parent)
    : QObject(parent)
{ }

bool ShowEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        ZefIconDialogPrivate *d = ZefIconDialogPrivate::get(static_cast<ZefIconDialog *>(parent()));
        d->showIcons();
        d->ui->searchLine->setFocus(Qt::OtherFocusReason);
    }
    return QObject::eventFilter(watched, event);
}

ZefIconDialog::ZefIconDialog(QWidget *parent)
    : ZefIconDialog(nullptr, parent)
{ }

ZefIconDialog::ZefIconDialog(ZefIconLoader *loader, QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<ZefIconDialogPrivate>(this))
{
    setModal(true);
    d->mpLoader = loader ? loader : ZefIconLoader::global();
    d->init();
    installEventFilter(new ShowEventFilter(this));
}

ZefIconDialog::~ZefIconDialog() = default;

void ZefIconDialog::setup(ZefIconLoader::Group group, ZefIconLoader::Context context,
    bool strictIconSize, int iconSize, bool user, bool lockUser, bool lockCustomDir)
{
    if (iconSize != 0)
        d->mGroupOrSize = -iconSize;
    else
        d->mGroupOrSize = group == ZefIconLoader::NoGroup ? ZefIconLoader::Small : group;
    d->m_bStrictIconSize = strictIconSize;
    d->m_bLockUser = lockUser;
    d->m_bLockCustomDir = lockCustomDir;

    QComboBox *combo = d->ui->contextCombo;
    if (user)
        combo->setCurrentIndex(combo->count() - 1);
    else
        d->setContext(context);
    combo->setEnabled(!(user && lockUser));

    auto *entries = static_cast<QStandardItemModel *>(combo->model());
    QStandardItem *other = entries->item(entries->rowCount() - 1);
    other->setFlags(
        lockUser ? other->flags() & ~Qt::ItemIsEnabled : other->flags() | Qt::ItemIsEnabled);
    d->browseButton->setVisible(!lockCustomDir && !(user && lockUser));
}

void ZefIconDialog::setStrictIconSize(bool b) { d->m_bStrictIconSize = b; }

bool ZefIconDialog::strictIconSize() const { return d->m_bStrictIconSize; }

void ZefIconDialog::setIconSize(int size) { d->mGroupOrSize = -size; }

int ZefIconDialog::iconSize() const { return d->mGroupOrSize < 0 ? -d->mGroupOrSize : 0; }

void ZefIconDialog::setCustomLocation(const QString &location) { d->customLocation = location; }

void ZefIconDialog::setSelectedIcon(const QString &iconName) { d->pendingSelectedIcon = iconName; }

QString ZefIconDialog::openDialog()
{
    if (exec() != QDialog::Accepted)
        return QString();
    return d->resultName();
}

void ZefIconDialog::showDialog()
{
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

void ZefIconDialog::slotOk()
{
    const QString name = d->resultName();
    Q_EMIT newIconName(name);
    QDialog::accept();
}
