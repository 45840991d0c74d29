// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Prints the file of each named icon, as the process-wide loader resolves it at the
// Desktop group's size, so that scripts can find theme icons without linking the library.
#include <zeficonloader.h>

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

namespace {

void writeLine(std::FILE *stream, const QString &text)
{
    const QByteArray line = text.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stream);
}

} // namespace

int main(int argc, char **argv)
{
    // Without a display Qt's default platform aborts the process, even for --help. A
    // display, when there is one, still decides the platform, and through it Qt's theme name.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zeficonfinder"));
    app.setApplicationVersion(QStringLiteral(ZEFICONFINDER_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Finds an icon based on its name"));
    parser.addPositionalArgument(QStringLiteral("iconname"),
        QCoreApplication::translate("main", "The icon name to look for"), QString());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

    const QStringList names = parser.positionalArguments();
    if (names.isEmpty())
        parser.showHelp(0);

    for (const QString &name : names) {
        const QString path = ZefIconLoader::global()->iconPath(name, ZefIconLoader::Desktop, true);
        if (path.isEmpty()) {
            // Said, not only signalled: a script's user sees which name its theme lacks.
            writeLine(stderr,
                QCoreApplication::translate("main", "%1: no icon named \"%2\"")
                    .arg(QCoreApplication::applicationName(), name));
            return 1;
        }
        writeLine(stdout, path);
    }
    return 0;
}
