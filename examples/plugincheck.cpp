// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Shows that Qt finds both plugins of an installed package by itself, with no QT_PLUGIN_PATH:
// an icon from Zef::icon() comes back from a data stream through the icon-engine plugin, and
// the Designer plugin gives a form loader its ZefIconButton, and, started with
// QT_QPA_PLATFORMTHEME=zef, the platform theme draws Qt's theme icons. Exits with 1 when one
// fails.
//     plugincheck [iconname]    (default: folder, which must exist in the current theme)
#include <ZefIconThemes/zeficonbutton.h>
#include <ZefIconThemes/zeficonengine.h>
#include <ZefIconThemes/zeficontheme.h>

#include <QApplication>
#include <QDataStream>
#include <QIODevice>
#include <QIcon>
#include <QTextStream>
#include <QUiLoader>

#include <memory>

namespace {

QIcon throughStream(const QIcon &icon)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << icon;
    QDataStream in(bytes);
    QIcon back;
    in >> back;
    return back;
}

// Without the plugin Qt cannot read the engine's data and leaves the icon null.
bool engineRestores(const QString &name, QTextStream &out)
{
    const QIcon icon = Zef::icon(name);
    if (icon.isNull()) {
        out << "icon " << name << " is not in the current theme\n";
        return false;
    }
    const QIcon back = throughStream(icon);
    const bool restored = !back.isNull() && back.name() == icon.name();
    out << "icon engine plugin: " << (restored ? "restored " + back.name() : "not found") << '\n';
    return restored;
}

// Under QT_QPA_PLATFORMTHEME=zef, Qt's own theme icons are the library's: a streamed one names
// the library's engine, and Qt's theme name is the library's current theme.
bool platformThemeDraws(const QString &name, QTextStream &out)
{
    if (qgetenv("QT_QPA_PLATFORMTHEME") != "zef")
        return true;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << QIcon::fromTheme(name);
    QDataStream in(bytes);
    QString engineKey;
    in >> engineKey;
    const bool drawn = engineKey == QLatin1String("ZefIconEngine")
        && QIcon::themeName() == ZefIconTheme::current();
    out << "platform theme: "
        << (drawn ? "QIcon::fromTheme draws through the library, theme " + QIcon::themeName()
                  : "not in use (engine " + engineKey + ", theme " + QIcon::themeName() + ")")
        << '\n';
    return drawn;
}

bool designerCreatesButton(QTextStream &out)
{
    QUiLoader loader;
    const std::unique_ptr<QWidget> widget(loader.createWidget(QStringLiteral("ZefIconButton")));
    const bool created = qobject_cast<ZefIconButton *>(widget.get()) != nullptr;
    out << "designer plugin: " << (created ? "created a ZefIconButton" : "not found") << '\n';
    return created;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("folder");
    QTextStream out(stdout);
    const bool engine = engineRestores(name, out);
    const bool designer = designerCreatesButton(out);
    const bool platformTheme = platformThemeDraws(name, out);
    return engine && designer && platformTheme ? 0 : 1;
}
