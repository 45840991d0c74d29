// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Reads a streamed QIcon from the file named first, in the icon theme named second, and
// prints what it draws at 22 pixels. It links Qt alone: only the icon-engine plugin can bring
// the engine of such an icon.
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTextStream>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        QTextStream(stderr) << "usage: zeficonenginereader <streamed icon> <theme>\n";
        return 2;
    }
    QIcon::setThemeName(arguments.at(2));
    QFile file(arguments.at(1));
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << file.fileName() << '\n';
        return 2;
    }
    QDataStream in(&file);
    QIcon icon;
    in >> icon;
    if (icon.isNull()) {
        QTextStream(stderr) << "no icon read\n";
        return 1;
    }
    const QImage image = icon.pixmap(22, 22).toImage();
    const auto pixel = [&image](int x, int y) {
        return QStringLiteral("at %1,%2 %3")
            .arg(x)
            .arg(y)
            .arg(image.pixelColor(x, y).name(QColor::HexArgb));
    };
    QTextStream(stdout) << "name " << icon.name() << ", size " << image.width() << 'x'
                        << image.height() << ", " << pixel(5, 5) << ", " << pixel(17, 17) << '\n';
    return 0;
}
