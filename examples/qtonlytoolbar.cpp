// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A plain Qt Widgets program that knows nothing of ZefIconThemes: its toolbar takes every icon
// from QIcon::fromTheme. Started with QT_QPA_PLATFORMTHEME=zef, those icons come through the
// library; without it, from Qt's own lookup.
//     qtonlytoolbar               shows the window
//     qtonlytoolbar FILE.png      writes a picture of the window instead
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QToolBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    QToolBar *toolbar = window.addToolBar(QStringLiteral("Main"));
    toolbar->setIconSize(QSize(32, 32));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const char *name : {"document-new", "document-open", "document-save", "edit-copy",
             "edit-paste", "edit-undo", "edit-find", "help-about"})
        toolbar->addAction(QIcon::fromTheme(QLatin1String(name)), QLatin1String(name));
    window.setCentralWidget(
        new QLabel(QStringLiteral("Icon theme, as Qt sees it: \"%1\"").arg(QIcon::themeName())));
    window.resize(1080, 140);

    const QStringList args = app.arguments();
    if (args.size() > 1) {
        window.show();
        return window.grab().save(args.at(1)) ? 0 : 1;
    }
    window.show();
    return app.exec();
}
