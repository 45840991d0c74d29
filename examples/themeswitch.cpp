// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A window whose toolbar icons follow the icon theme while it runs.
//     themeswitch           shows the window; it redraws whenever a change is announced
//     themeswitch --emit    announces that the icon settings changed, to every program
#include <ZefIconThemes/zeficonloader.h>
#include <ZefIconThemes/zeficontheme.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>

namespace {

const char *const kIconNames[]
    = {"document-new", "document-open", "document-save", "edit-copy", "edit-paste", "help-about"};

class ThemeWindow : public QMainWindow
{
public:
    ThemeWindow()
    {
        mToolBar = addToolBar(QStringLiteral("Icons"));
        mToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        for (const char *name : kIconNames)
            mToolBar->addAction(QString::fromLatin1(name));
        setCentralWidget(new QLabel(QStringLiteral("Switch the icon theme in the settings, then "
                                                   "run \"themeswitch --emit\".")));
        connect(
            ZefIconLoader::global(), &ZefIconLoader::iconChanged, this, &ThemeWindow::reloadIcons);
        reloadIcons();
    }

private:
    // The loader has been rebuilt when iconChanged arrives, so asking again gives the new theme.
    void reloadIcons()
    {
        ZefIconLoader *loader = ZefIconLoader::global();
        const int size = loader->currentSize(ZefIconLoader::Toolbar);
        mToolBar->setIconSize(QSize(size, size));
        const QList<QAction *> actions = mToolBar->actions();
        for (QAction *action : actions)
            action->setIcon(QIcon(loader->loadIcon(action->text(), ZefIconLoader::Toolbar)));
        const QString theme = loader->theme() ? loader->theme()->internalName() : QString();
        const QString message = QStringLiteral("Toolbar icons from the theme \"%1\"").arg(theme);
        statusBar()->showMessage(message);
        QTextStream(stdout) << message << Qt::endl;
    }

    QToolBar *mToolBar = nullptr;
};

// The broadcast comes back to the sender too; waiting for it makes sure it has left.
int announce(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QObject::connect(
        ZefIconLoader::global(), &ZefIconLoader::iconChanged, &app, &QCoreApplication::quit);
    QTimer::singleShot(3000, &app, [] {
        QTextStream(stderr) << "The change was not delivered: is a session bus running?"
                            << Qt::endl;
        QCoreApplication::exit(1);
    });
    ZefIconLoader::emitChange(ZefIconLoader::Desktop);
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    // Announcing needs no window, so it works without a display.
    if (argc == 2 && qstrcmp(argv[1], "--emit") == 0)
        return announce(argc, argv);
    QApplication app(argc, argv);
    ThemeWindow window;
    window.show();
    return app.exec();
}
