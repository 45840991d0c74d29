// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The colour-scheme rewrite of stylable SVGs, plain and gzip-compressed.
#include "zeffuzzenvironment.h"
#include "zeffuzzfiles.h"

#include "loader/zeficonloader_p.h"
#include <zeficoncolors.h>
#include <zeficonloader.h>

#include <QColor>

namespace {

ZefIconLoaderPrivate *loader()
{
    static ZefIconLoader sLoader(QStringLiteral("zeffuzz"));
    return ZefIconLoaderPrivate::get(&sLoader);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zefFuzzSetUp();
    // Builds the static loader now, so that its construction is not part of the first input's run.
    loader();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZefFuzzInput input(data, size);
    const quint8 choice = input.byte();
    // LastState is 4, so the low two bits pick the state, independently of the top bit that picks
    // the suffix below: 0x82 gives DisabledState with ".svgz".
    const auto state = ZefIconLoader::States(choice % ZefIconLoader::LastState);
    const QString path
        = QLatin1String(choice & 0x80 ? ":/zeffuzz/icon.svgz" : ":/zeffuzz/icon.svg");
    ZefIconColors colors;
    colors.setText(QColor::fromRgba(input.dword()));
    colors.setHighlight(QColor::fromRgba(input.dword()));
    ZefFuzzFiles files;
    // Files are added without the resource prefix, so mid(2) cuts the ":/" that processSvg()
    // needs: ":/zeffuzz/icon.svg" is added as "zeffuzz/icon.svg".
    files.addFile(path.mid(2), input.rest());
    files.mount();

    loader()->processSvg(path, state, colors);
    return 0;
}
