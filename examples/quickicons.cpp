// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Shows quickicons.qml, a Qt Quick scene that uses the library only through its QML module.
// This program links Qt alone: the import finds the installed module below Qt's QML folder.
//     quickicons               shows the window
//     quickicons FILE.png      writes a picture of the scene instead, with Qt Quick's software
//                              renderer; exits with 1 when a name did not resolve
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickView>

int main(int argc, char **argv)
{
    const bool toFile = argc > 1;
    // Every platform has the software renderer, the offscreen one included.
    if (toFile)
        QQuickWindow::setSceneGraphBackend(QStringLiteral("software"));
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setSource(QUrl(QStringLiteral("qrc:/quickicons.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.show();
    if (!toFile)
        return app.exec();

    const QSharedPointer<QQuickItemGrabResult> grab = view.rootObject()->grabToImage();
    if (!grab)
        return 1;
    const QString file = app.arguments().at(1);
    QObject::connect(grab.data(), &QQuickItemGrabResult::ready, &app, [&] {
        const bool valid = view.rootObject()->property("allValid").toBool();
        app.exit(grab->image().save(file) && valid ? 0 : 1);
    });
    return app.exec();
}
