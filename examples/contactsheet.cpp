// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Draws a few icons of the current theme into a PNG contact sheet: their sizes at scales 1
// and 2, the four states, a custom palette and emblems, through the installed package.
#include <ZefIconThemes/zeficonloader.h>
#include <ZefIconThemes/zeficontheme.h>

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <vector>

namespace {

constexpr int kMargin = 20;
constexpr int kGap = 14;
constexpr int kLabelGap = 6;

// The last one draws its shapes in the palette's colours in themes that follow the colour scheme.
QStringList iconNames()
{
    // The order is the order of the rows: renderCells() adds one row of cells per name and
    // paintRow() finds a row's name again by its index, so each call must return the same list.
    return {QStringLiteral("folder"), QStringLiteral("document-open"), QStringLiteral("edit-copy"),
        QStringLiteral("text-x-generic"), QStringLiteral("user-home"),
        QStringLiteral("media-playback-start")};
}

/// How every icon of one column is asked for.
struct Column
{
    QString label;
    ZefIconLoader::Group group;
    // In logical pixels; the side on the sheet is size times scale, so 22 at scale 2 takes 44
    // pixels.
    int size;
    qreal scale = 1.0;
    int state = ZefIconLoader::DefaultState;
    QStringList overlays = QStringList();
    // Makes render() swap in redTextPalette() for this column's icons alone.
    bool redText = false;
};

/// One block of the sheet: its columns and, per icon name, the pixmap of each column.
struct Section
{
    QString title;
    std::vector<Column> columns;
    // Indexed by icon name first, then by column. Empty in sheetLayout() and filled by
    // renderCells(), which must run before anything is measured.
    std::vector<std::vector<QPixmap>> cells;
};

// Ten columns, the five sizes at scale 1 and then the same at scale 2, labelled "16" and "16 @2"
// for the smallest. Comparing scale with == is exact here because both values come straight from
// the list.
std::vector<Column> sizeColumns()
{
    std::vector<Column> columns;
    for (qreal scale : {1.0, 2.0}) {
        for (int size : {16, 22, 32, 48, 64}) {
            const QString label = scale == 1.0 ? QString::number(size)
                                               : QStringLiteral("%1 @%2").arg(size).arg(scale);
            columns.push_back({label, ZefIconLoader::Desktop, size, scale});
        }
    }
    return columns;
}

// Columns name only the leading members they need; those left out keep the defaults of Column, so
// "default" at 32 px is scale 1, the default state, no overlays and no red text. A new member of
// Column belongs at its end, or these positional values shift.
std::vector<Section> sheetLayout()
{
    const QString favorite = QStringLiteral("emblem-favorite");
    const QString link = QStringLiteral("emblem-symbolic-link");
    const auto desktop = ZefIconLoader::Desktop;
    const auto toolbar = ZefIconLoader::Toolbar;
    const int plain = ZefIconLoader::DefaultState;
    return {
        {QStringLiteral("Sizes at scales 1 and 2, drawn in device pixels"), sizeColumns(), {}},
        {QStringLiteral("States at 32 px"),
            {{QStringLiteral("default"), desktop, 32},
                {QStringLiteral("active"), desktop, 32, 1.0, ZefIconLoader::ActiveState},
                {QStringLiteral("disabled"), desktop, 32, 1.0, ZefIconLoader::DisabledState},
                {QStringLiteral("selected"), desktop, 32, 1.0, ZefIconLoader::SelectedState}},
            {}},
        {QStringLiteral("Custom palette with a red window text (toolbar icons)"),
            {{QStringLiteral("16"), toolbar, 16},
                {QStringLiteral("16 red"), toolbar, 16, 1.0, plain, {}, true},
                {QStringLiteral("22"), toolbar, 22},
                {QStringLiteral("22 red"), toolbar, 22, 1.0, plain, {}, true},
                {QStringLiteral("22 @2"), toolbar, 22, 2.0},
                {QStringLiteral("22 @2 red"), toolbar, 22, 2.0, plain, {}, true}},
            {}},
        {QStringLiteral("Emblems"),
            {{QStringLiteral("22 favorite"), desktop, 22, 1.0, plain, {favorite}},
                {QStringLiteral("32 favorite"), desktop, 32, 1.0, plain, {favorite}},
                {QStringLiteral("48 link"), desktop, 48, 1.0, plain, {link}},
                {QStringLiteral("64 both"), desktop, 64, 1.0, plain, {favorite, link}},
                {QStringLiteral("48 @2 both"), desktop, 48, 2.0, plain, {favorite, link}}},
            {}},
    };
}

// Starts from a copy of the application's palette, so window text is the only role that differs
// between a plain column and its red neighbour.
QPalette redTextPalette()
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::WindowText, QColor(0xd0, 0x20, 0x20));
    return palette;
}

// The custom palette is state of the loader, which main() takes from the process-wide instance, so
// it is set just before the one request that needs it and reset before returning. Without the
// reset, the columns after a red one would be asked for with the red palette still set.
QPixmap render(ZefIconLoader *loader, const QString &name, const Column &column)
{
    if (column.redText)
        loader->setCustomPalette(redTextPalette());
    const QPixmap pixmap = loader->loadScaledIcon(name, column.group, column.scale, column.size,
        column.state, column.overlays, nullptr, true);
    loader->resetPalette();
    return pixmap;
}

// Call it once per section: it appends, so a second call would double the rows and paintRow()
// would then index past the end of iconNames().
void renderCells(ZefIconLoader *loader, Section &section)
{
    for (const QString &name : iconNames()) {
        std::vector<QPixmap> row;
        for (const Column &column : section.columns)
            row.push_back(render(loader, name, column));
        section.cells.push_back(row);
    }
}

// Pixmaps are laid out by their device pixels, so the scale 2 ones show their real detail.
QSize deviceSize(const Column &column)
{
    const int side = qRound(column.size * column.scale);
    return QSize(side, side);
}

/// Measures and paints the sheet: a heading, then one table per section.
class SheetPainter
{
public:
    // Takes the sections with their cells already rendered and does the width measuring up front,
    // since size(), paint() and the wrapping of the notes all depend on mWidth.
    SheetPainter(const QString &title, const QString &notes, const std::vector<Section> &sections)
        : mTitle(title)
        , mNotes(notes)
        , mSections(sections)
    {
        mTitleFont.setBold(true);
        mTitleFont.setPointSize(11);
        mLabelFont.setPointSize(8);
        // Made after the point size is set, because font metrics describe the font as it was when
        // they were built.
        const QFontMetrics metrics(mLabelFont);
        for (const QString &name : iconNames())
            mNameWidth = qMax(mNameWidth, metrics.horizontalAdvance(name));
        // Must follow the loop over the names: sectionWidth() starts from the final mNameWidth.
        for (const Section &section : mSections)
            mWidth = qMax(mWidth, sectionWidth(section));
    }

    // Adds up the same heights that paint() steps through, so a change to the spacing in one has
    // to be made in the other or the last section runs off the sheet.
    QSize size() const
    {
        int height = headingHeight();
        for (const Section &section : mSections)
            height += sectionHeight(section);
        return QSize(mWidth + 2 * kMargin, height + 2 * kMargin);
    }

    void paint(QPainter &painter) const
    {
        painter.setPen(Qt::black);
        painter.setFont(mTitleFont);
        // Drawing text at a point places its baseline there, so the ascent is added to put the top
        // of the letters at the margin.
        painter.drawText(kMargin, kMargin + QFontMetrics(mTitleFont).ascent(), mTitle);
        painter.setPen(QColor(0x50, 0x50, 0x50));
        painter.setFont(mLabelFont);
        painter.drawText(notesRect(), Qt::TextWordWrap, mNotes);
        int y = kMargin + headingHeight();
        for (const Section &section : mSections) {
            paintSection(painter, section, y);
            y += sectionHeight(section);
        }
    }

private:
    QRect notesRect() const
    {
        // The height is only generous room for wrapping; boundingRect() returns the part that the
        // wrapped notes really take up at width mWidth.
        const QRect room(kMargin, kMargin + titleHeight(), mWidth, 10000);
        return QFontMetrics(mLabelFont).boundingRect(room, Qt::TextWordWrap, mNotes);
    }

    int headingHeight() const { return titleHeight() + notesRect().height() + 2 * kGap; }
    int titleHeight() const { return QFontMetrics(mTitleFont).height() + kLabelGap; }
    int labelHeight() const { return QFontMetrics(mLabelFont).height() + kLabelGap; }

    // The wider of icon and label, so a long label over a small icon does not run into the next
    // column.
    int columnWidth(const Column &column) const
    {
        return qMax(
            deviceSize(column).width(), QFontMetrics(mLabelFont).horizontalAdvance(column.label));
    }

    // Without the sheet's margins, which size() adds. The gap stands before each column, as in
    // paintSection() and paintRow(), so nothing is added after the last one.
    int sectionWidth(const Section &section) const
    {
        int width = mNameWidth;
        for (const Column &column : section.columns)
            width += kGap + columnWidth(column);
        return width;
    }

    // One height for all rows of a section, set by its largest icon: 128 for the sizes section,
    // from 64 at scale 2.
    int rowHeight(const Section &section) const
    {
        int height = 0;
        for (const Column &column : section.columns)
            height = qMax(height, deviceSize(column).height());
        return height;
    }

    // For the sizes section the six rows take 6 * (128 + 6) = 804 pixels, to which the title, the
    // label line and the closing gap of 14 are added. Rows are counted from the cells, so an
    // unrendered section would measure as having none.
    int sectionHeight(const Section &section) const
    {
        const int rows = int(section.cells.size());
        return titleHeight() + labelHeight() + rows * (rowHeight(section) + kLabelGap) + kGap;
    }

    void paintSection(QPainter &painter, const Section &section, int top) const
    {
        painter.setPen(Qt::black);
        painter.setFont(mTitleFont);
        painter.drawText(kMargin, top + QFontMetrics(mTitleFont).ascent(), section.title);
        painter.setFont(mLabelFont);
        painter.setPen(QColor(0x60, 0x60, 0x60));
        const int labelsTop = top + titleHeight();
        int x = kMargin + mNameWidth;
        for (const Column &column : section.columns) {
            // Advances x exactly as paintRow() does, which is what keeps the labels above their
            // icons.
            x += kGap;
            painter.drawText(QRect(x, labelsTop, columnWidth(column), labelHeight()),
                Qt::AlignHCenter | Qt::AlignTop, column.label);
            x += columnWidth(column);
        }
        int y = labelsTop + labelHeight();
        for (size_t row = 0; row < section.cells.size(); ++row) {
            paintRow(painter, section, row, y);
            y += rowHeight(section) + kLabelGap;
        }
    }

    // Relies on paintSection() having left the label font set on the painter.
    void paintRow(QPainter &painter, const Section &section, size_t row, int top) const
    {
        const int height = rowHeight(section);
        // Set again for each row, since the column labels and the dashed boxes of a row above
        // leave a grey pen behind.
        painter.setPen(Qt::black);
        painter.drawText(QRect(kMargin, top, mNameWidth, height), Qt::AlignLeft | Qt::AlignVCenter,
            iconNames().at(int(row)));
        int x = kMargin + mNameWidth;
        for (size_t column = 0; column < section.columns.size(); ++column) {
            const Column &request = section.columns[column];
            x += kGap;
            QRect box(QPoint(), deviceSize(request));
            // Centred in the column, which may be wider than the icon, and in the row, which may
            // be taller.
            box.moveCenter(QPoint(x + columnWidth(request) / 2, top + height / 2));
            paintCell(painter, request, section.cells[row][column], box);
            x += columnWidth(request);
        }
    }

    static void paintCell(
        QPainter &painter, const Column &column, const QPixmap &pixmap, const QRect &box)
    {
        // Selected icons are drawn for the selection's background, so they are shown on it.
        if (column.state == ZefIconLoader::SelectedState)
            painter.fillRect(box.adjusted(-3, -3, 3, 3), QGuiApplication::palette().highlight());
        if (pixmap.isNull()) {
            painter.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DashLine));
            // A one pixel pen draws the right and bottom edges just outside the rectangle, so it
            // is shrunk by one to stay within the box.
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            return;
        }
        // Uses the pixmap's own size in device pixels, so it is painted one to one whatever its
        // device pixel ratio, and is centred if it differs from the size asked for.
        QRect target(QPoint(), pixmap.size());
        target.moveCenter(box.center());
        painter.drawPixmap(target, pixmap);
    }

    QString mTitle;
    QString mNotes;
    // A reference, not a copy: the sections must outlive the painter and keep their cells
    // unchanged after it has measured them.
    const std::vector<Section> &mSections;
    QFont mTitleFont;
    QFont mLabelFont;
    int mNameWidth = 0;
    // Width of the widest section, margins excluded; the notes wrap at it too.
    int mWidth = 0;
};

QString installedOrNot(const QString &theme)
{
    return ZefIconTheme(theme).isValid() ? QStringLiteral("installed")
                                         : QStringLiteral("not installed");
}

/// The theme the loader draws from (empty: none) and why, as the registry and the loader choose.
struct ThemeChoice
{
    QString used;
    QString why;
};

// Compares the theme the registry names with the one the loader holds. When they differ, the
// reason grows clause by clause: for a chosen "a" that is missing and a used "b" it ends in "which
// is not installed here, so the loader falls back to "b"".
ThemeChoice themeChoice(const ZefIconLoader *loader)
{
    const QString chosen = ZefIconTheme::current();
    const QString used = loader->theme() ? loader->theme()->internalName() : QString();
    QString why = chosen == QLatin1String("sylvo") && QIcon::themeName() != chosen
        ? QStringLiteral("neither your settings (key \"Theme\" of group \"Icons\") nor Qt "
                         "name a theme, so the library takes its default \"sylvo\"")
        : QStringLiteral("\"%1\" is named by your settings or by Qt").arg(chosen);
    if (used == chosen)
        return {used, why};
    why += QStringLiteral(", which is %1 here").arg(installedOrNot(chosen));
    if (used.isEmpty())
        return {used,
            why
                + QStringLiteral(", and so is \"%1\"")
                      .arg(installedOrNot(ZefIconTheme::defaultThemeName()))};
    return {used, why + QStringLiteral(", so the loader falls back to \"%1\"").arg(used)};
}

QImage drawSheet(ZefIconLoader *loader, const ThemeChoice &choice)
{
    // Order matters from here: the cells are rendered first, then SheetPainter measures them, and
    // only then is the image's size known.
    std::vector<Section> sections = sheetLayout();
    for (Section &section : sections)
        renderCells(loader, section);
    const QString title = QStringLiteral("Icon theme: %1")
                              .arg(choice.used.isEmpty() ? QStringLiteral("none") : choice.used);
    const QString notes = choice.why
        + QStringLiteral(". A dashed box marks an icon that neither the theme nor its "
                         "fallbacks have.");
    const SheetPainter sheetPainter(title, notes, sections);
    QImage sheet(sheetPainter.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the background has to be filled before painting.
    sheet.fill(QColor(0xfa, 0xfa, 0xfa));
    QPainter painter(&sheet);
    sheetPainter.paint(painter);
    return sheet;
}

} // namespace

int main(int argc, char **argv)
{
    // Comes first because fonts, pixmaps and palettes need the application object.
    QGuiApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("contactsheet"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws icons of the current icon theme into a PNG contact sheet"));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The PNG file to write"));
    parser.addHelpOption();
    parser.process(app);
    // showHelp() ends the process with status 2, so exactly one argument is left below.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString output = parser.positionalArguments().constFirst();

    ZefIconLoader *loader = ZefIconLoader::global();
    const ThemeChoice choice = themeChoice(loader);
    QTextStream out(stdout);
    out << "theme: " << (choice.used.isEmpty() ? QStringLiteral("none") : choice.used) << " ("
        << choice.why << ")\n";
    // The format is fixed, so the file is a PNG whatever its suffix. A failed save ends with 1,
    // apart from the 2 of a wrong command line.
    if (!drawSheet(loader, choice).save(output, "PNG")) {
        QTextStream(stderr) << "cannot write " << output << '\n';
        return 1;
    }
    out << "sheet: " << QFileInfo(output).absoluteFilePath() << '\n';
    return 0;
}
