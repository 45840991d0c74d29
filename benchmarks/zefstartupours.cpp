// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Start-up child of zefstartupbenchmark for this library: an application that links
// ZefIconThemes, creates its application object and asks the process-wide loader for paths or
// 22 px pixmaps. The theme comes from the user's settings, as in a desktop session.
#include "zefstartupapplication.h"
#include "zefstartupprobe.h"

#include <zeficonloader.h>

namespace {

int lookUp(const ZefStartup::Request &request)
{
    const ZefIconLoader *loader = ZefIconLoader::global();
    int found = 0;
    for (int i = 0; i < request.count; ++i) {
        const QString name = QString::fromLatin1(ZefStartup::kNames[i]);
        if (request.mode == ZefStartup::Mode::Paths)
            found += !loader->iconPath(name, -ZefStartup::kSize, true).isEmpty();
        else
            found += !loader
                          ->loadIcon(name, ZefIconLoader::NoGroup, ZefStartup::kSize,
                              ZefIconLoader::DefaultState, {}, nullptr, true)
                          .isNull();
    }
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    return ZefStartup::childMain<ZefStartupApplication>(argc, argv, lookUp);
}
