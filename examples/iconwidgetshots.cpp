// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Takes the pictures of the icon chooser widgets shown in the README, in the current theme:
// the icon dialog on one context with a search typed in, and the icon button in a small form.
#include <ZefIconThemes/zeficonbutton.h>
#include <ZefIconThemes/zeficondialog.h>
#include <ZefIconThemes/zeficonloader.h>
#include <ZefIconThemes/zeficontheme.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTextStream>

namespace {

bool save(QWidget *widget, const QString &folder, const QString &fileName)
{
    const QString path = folder + QLatin1Char('/') + fileName;
    if (!widget->grab().save(path)) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

bool shootDialog(const QString &folder, const QString &search)
{
    ZefIconDialog dialog;
    dialog.setup(ZefIconLoader::Desktop, ZefIconLoader::Application, true, 32);
    dialog.showDialog();
    dialog.findChild<QLineEdit *>(QStringLiteral("searchLine"))->setText(search);
    QApplication::processEvents();
    return save(&dialog, folder, QStringLiteral("icondialog.png"));
}

bool shootButton(const QString &folder, const QString &iconName)
{
    QWidget form;
    auto *layout = new QFormLayout(&form);
    auto *button = new ZefIconButton(&form);
    button->setIcon(iconName);
    layout->addRow(QStringLiteral("Launcher icon:"), button);
    form.show();
    QApplication::processEvents();
    return save(&form, folder, QStringLiteral("iconbutton.png"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Saves icondialog.png and iconbutton.png."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where to save them."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(1);
    const QString folder = parser.positionalArguments().constFirst();
    QDir().mkpath(folder);

    const ZefIconTheme *theme = ZefIconLoader::global()->theme();
    if (!theme) {
        QTextStream(stderr) << "no icon theme installed\n";
        return 1;
    }
    // The button and the dialog's browse button draw through QIcon::fromTheme, which follows
    // the desktop's theme and folders; offscreen there are none, so give it the library's.
    QIcon::setThemeSearchPaths(QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
        QStringLiteral("icons"), QStandardPaths::LocateDirectory));
    QIcon::setThemeName(theme->internalName());
    QTextStream(stdout) << "theme " << theme->internalName() << '\n';
    const bool saved = shootDialog(folder, QStringLiteral("office"))
        && shootButton(folder, QStringLiteral("accessories-text-editor"));
    return saved ? 0 : 1;
}
