// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Announces an icon change from a second process, as a settings tool of the desktop would:
// zeficonchangeemitter <group>. Exits 0 once the broadcast has come back to its own loader, which
// proves it went through the bus, 1 when it never comes, 2 on a bad command line.
#include <zeficonloader.h>

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const int group = args.value(1).toInt(&ok);
    if (args.size() != 2 || !ok || group < ZefIconLoader::NoGroup || group > ZefIconLoader::User)
        return 2;

    QObject::connect(ZefIconLoader::global(), &ZefIconLoader::iconChanged, &app,
        [group](int received) { QCoreApplication::exit(received == group ? 0 : 1); });
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });
    ZefIconLoader::emitChange(ZefIconLoader::Group(group));
    return app.exec();
}
