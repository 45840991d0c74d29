// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Start-up child of zefstartupbenchmark for Qt's own loader: an application that links only
// Qt, creates its application object, names Papirus and its search folders (those of
// XDG_DATA_DIRS, as the library's) and asks QIcon::fromTheme.
#include "zefstartupapplication.h"
#include "zefstartupprobe.h"

#include <QIcon>
#include <QStandardPaths>

namespace {

void setUpTheme()
{
    QIcon::setThemeSearchPaths(QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
        QStringLiteral("icons"), QStandardPaths::LocateDirectory));
    QIcon::setThemeName(QStringLiteral("Papirus"));
}

int lookUp(const ZefStartup::Request &request)
{
    setUpTheme();
    int found = 0;
    for (int i = 0; i < request.count; ++i) {
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(ZefStartup::kNames[i]));
        // availableSizes() makes Qt walk the theme and list the files it found for the name
        // without decoding any; pixmap() then also decodes the one for 22 px.
        if (request.mode == ZefStartup::Mode::Paths)
            found += !icon.availableSizes().isEmpty();
        else
            found += !icon.pixmap(ZefStartup::kSize).isNull();
    }
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    return ZefStartup::childMain<ZefStartupApplication>(argc, argv, lookUp);
}
