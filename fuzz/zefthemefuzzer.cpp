// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A theme built from a fuzzed index file, over a fixed set of folders, then asked everything.
// The folders are in memory, and for some inputs also on disk, as a second base folder.
#include "zeffuzzenvironment.h"
#include "zeffuzzfiles.h"

#include <zeficontheme.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>

namespace {

// Relative to the resource root in memory and to the data folder on disk. Each entry must begin
// with "icons/zeffuzz", which makeDiskTwin() cuts off by length.
const char *const kFiles[] = {
    "icons/zeffuzz/16x16/apps/zef-app.png",
    "icons/zeffuzz/22x22/actions/zef-open.png",
    "icons/zeffuzz/32x32/apps/zef-app.png",
    "icons/zeffuzz/48x48@2/apps/zef-app.png",
    "icons/zeffuzz/scalable/apps/zef-app.svg",
    "icons/zeffuzz/scalable/mimetypes/text-plain.svgz",
    "icons/zeffuzz/symbolic/actions/zef-open-symbolic.svg",
};

// The answers are dropped; only the lookups matter. iconPath() gets names with an extension,
// iconPathByName() names without, and "missing.png" matches none of the files.
void ask(const ZefIconTheme &theme, int size, qreal scale)
{
    for (const char *name : {"zef-app.png", "zef-open.png", "zef-app.svg", "missing.png"}) {
        theme.iconPath(QLatin1String(name), size, ZefIconLoader::MatchExact, scale);
        theme.iconPath(QLatin1String(name), size, ZefIconLoader::MatchBest, scale);
    }
    for (const char *name : {"zef-app", "text-plain", "zef-open-symbolic"}) {
        theme.iconPathByName(QLatin1String(name), size, ZefIconLoader::MatchBest, scale);
        theme.iconPathByName(QLatin1String(name), size, ZefIconLoader::MatchExact, scale);
    }
}

QString diskFolder(bool inUse)
{
    // Computed once, so the first call must come after zefFuzzSetUp() has redirected the data
    // location.
    static const QString icons
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QLatin1String("/");
    // Both places lie under the same data folder, so moving between them is a plain rename.
    return icons + QLatin1String(inUse ? "icons/zeffuzz" : "zeffuzz-twin");
}

// Moved in and out of the icon roots by a rename, far cheaper than writing the files anew.
void makeDiskTwin()
{
    const QString prefix = QStringLiteral("icons/zeffuzz");
    for (const char *path : kFiles) {
        // Swaps the 13 characters of the prefix for the parked folder:
        // "icons/zeffuzz/16x16/apps/zef-app.png" ends up as "zeffuzz-twin/16x16/apps/zef-app.png".
        const QString file = diskFolder(false) + QLatin1String(path).mid(prefix.size());
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write("icon");
    }
    // Makes only the parent "icons"; the rename needs it to exist and creates "zeffuzz" itself.
    QDir().mkpath(QFileInfo(diskFolder(true)).absolutePath());
}

// Holds the disk folder in the icon root for one input. The destructor moves it back, so the next
// input again starts with it parked.
struct DiskTwin
{
    explicit DiskTwin(bool use)
        : inUse(use)
    {
        if (inUse)
            std::rename(qPrintable(diskFolder(false)), qPrintable(diskFolder(true)));
    }
    ~DiskTwin()
    {
        if (inUse)
            std::rename(qPrintable(diskFolder(true)), qPrintable(diskFolder(false)));
    }
    const bool inUse;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zefFuzzSetUp();
    makeDiskTwin();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZefFuzzInput input(data, size);
    const quint8 choice = input.byte();
    // Declared before the theme and therefore destroyed after it, so the folder stays put for the
    // theme's whole life. A choice of 11 has its lowest bit set, which moves the folder in, and
    // leaves 11 >> 1 = 5 for the context.
    const DiskTwin twin(choice & 1);
    const int contextChoice = choice >> 1;
    // The signed cast lets negative sizes through as well: 0xffff asks for -1.
    const int askedSize = int(qint16(input.word()));
    // Runs from 0 to 15.9375 in steps of a sixteenth; a byte of 24 gives 1.5.
    const qreal scale = input.byte() / 16.0;
    ZefFuzzFiles files;
    for (const char *path : kFiles)
        files.addFile(QLatin1String(path), QByteArrayLiteral("icon"));
    // The fuzzed index exists only in memory; the disk folder has icons but no index.theme.
    files.addFile(QStringLiteral("icons/zeffuzz/index.theme"), input.rest());
    files.mount();

    // Built only after mount(), when the index and icons can be found.
    const ZefIconTheme theme(QStringLiteral("zeffuzz"));
    theme.name();
    theme.description();
    theme.example();
    theme.screenshot();
    theme.inherits();
    theme.isValid();
    theme.isHidden();
    theme.depth();
    theme.followsColorScheme();
    for (int group = ZefIconLoader::FirstGroup; group < ZefIconLoader::LastGroup; ++group) {
        theme.defaultSize(ZefIconLoader::Group(group));
        theme.querySizes(ZefIconLoader::Group(group));
    }
    ask(theme, askedSize, scale);
    // A fixed, ordinary request, so that the lookup also runs with plausible values when the
    // fuzzed size or scale is extreme.
    ask(theme, 22, 1.0);
    // Listing folders is slow: one context per input besides all of them.
    for (const int context :
        {int(ZefIconLoader::Any), contextChoice % (ZefIconLoader::StatusIcon + 1)}) {
        theme.hasContext(ZefIconLoader::Context(context));
        theme.queryIcons(askedSize, ZefIconLoader::Context(context));
        theme.queryIconsByContext(askedSize, ZefIconLoader::Context(context));
    }
    return 0;
}
